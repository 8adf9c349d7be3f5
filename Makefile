# make run    build the browser and start it in this terminal
# make test   build everything and run every test (installs what the tests need)
# make bench  build and run the benchmarks
# make fuzz   run every fuzz target for FUZZ_SECONDS seconds
# make explore SECONDS=N [SEED=S]  play random orders of events against the program for N seconds
# make install [DESTDIR=...] [PREFIX=...], make uninstall, make package
#
# run, install and package need only a C++ compiler and CMake. CMAKE_ARGS
# goes to CMake's configure step, e.g. CMAKE_ARGS=-DZAVELO_PRINTER=/dev/usb/lp0.

BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SECONDS ?= 600
SEED ?=
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_ARGS ?=
FUZZERS := fuzz_key_decoder fuzz_line_editor fuzz_reply_field fuzz_redirected_input
PROGRAMS := zavelo zavelo_printer_full zavelo_printer_missing zavelo_printer_denied \
	zavelo_print zavelo_print_pantry zavelo_print_to_stderr

.PHONY: all build run deps test test-build sanitize fuzz fuzz-build fuzz-corpus bench explore install \
	uninstall package install-check package-check clean

all: build

# Configured once; again whenever CMAKE_ARGS is given.
ifneq ($(strip $(CMAKE_ARGS)),)
.PHONY: $(BUILD)/CMakeCache.txt
endif
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target zavelo
	$(BUILD)/zavelo

deps:
	./tools/install-test-deps

# The tests are built whenever GoogleTest is found; here they must be.
test-build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAVELO_TESTS=ON -DZAVELO_REQUIRE_TESTS=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

test: test-build sanitize fuzz-corpus
	cd $(BUILD) && ctest --output-on-failure --no-tests=error
	$(MAKE) install-check package-check

# Each file it installs is listed in $(BUILD)/install_manifest.txt, and each
# directory it makes in $(BUILD)/install_dirs.txt; make uninstall, with the
# same DESTDIR, removes them.
install: build
	DESTDIR="$(DESTDIR)" cmake -DMODE=install -DBUILD="$(BUILD)" -DPREFIX="$(PREFIX)" -P cmake/Install.cmake

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMODE=uninstall -DBUILD="$(BUILD)" -P cmake/Install.cmake

package: build
	cmake --build $(BUILD) --target package

# A build without the test libraries in a scratch folder: make install, the
# configured manual page, make uninstall; and a configure in the source
# folder, which must leave the Makefile alone.
install-check:
	./tests/package/check_install.sh

# Installs into a scratch folder, checks the manual page, builds the package,
# lints it, installs it with dpkg, checks the installed program and removes
# it again: as root.
package-check: build
	./tests/package/check_package.sh $(BUILD)

# The unit tests, then the end-to-end and printing tests against the
# programs, all built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: test-build
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZAVELO_SANITIZE=ON -DZAVELO_REQUIRE_TESTS=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests $(PROGRAMS)
	./$(ASAN_BUILD)/tests/unit_tests --gtest_brief=1
	ZAVELO_BUILD_DIR=$(CURDIR)/$(ASAN_BUILD) ZAVELO_SANITIZED=1 ./$(BUILD)/tests/e2e_tests --gtest_brief=1
	ZAVELO_BUILD_DIR=$(CURDIR)/$(ASAN_BUILD) ZAVELO_SANITIZED=1 ./$(BUILD)/tests/print/print_tests --gtest_brief=1

# The fuzz targets need clang (libFuzzer); they build in their own folder.
fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZAVELO_FUZZ=ON -DZAVELO_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZERS)

# Each target for FUZZ_SECONDS seconds, from its seed corpus; what it learns
# stays in $(FUZZ_BUILD)/corpus, a crashing input in $(FUZZ_BUILD)/findings.
fuzz: fuzz-build
	@status=0; for f in $(FUZZERS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$f $(FUZZ_BUILD)/findings/$$f; \
	  echo "== $$f, $(FUZZ_SECONDS) s"; \
	  ./$(FUZZ_BUILD)/tests/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$$f/ \
	    $(FUZZ_BUILD)/corpus/$$f tests/fuzz/corpus/$$f \
	    || { echo "$$f: FINDING, input kept in $(FUZZ_BUILD)/findings/$$f/"; status=1; }; \
	done; exit $$status

# Every seed input once through its target: a quick regression run.
fuzz-corpus: fuzz-build
	@set -e; for f in $(FUZZERS); do \
	  echo "== $$f over its seed corpus"; \
	  ./$(FUZZ_BUILD)/tests/fuzz/$$f tests/fuzz/corpus/$$f/*; \
	done

# Fresh sequences for SECONDS seconds (from seed SEED on, when given); each
# failure is shrunk and added to the table of faults not fixed yet. The last
# line gives the sequences run, the events played and the failures found.
explore: test-build
	./$(BUILD)/tests/explore/explore --seconds $(SECONDS) $(if $(SEED),--seed $(SEED)) \
	  --found tests/explore/unfixed.txt

bench: deps
	cmake -S . -B $(BUILD) -DZAVELO_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	./$(BUILD)/bench/micro_bench
	./$(BUILD)/bench/screen_figures ./$(BUILD)/zavelo
	./$(BUILD)/bench/process_bench ./$(BUILD)/zavelo ./$(BUILD)/bench/floor

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
