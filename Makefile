# make run    build the browser and start it in this terminal
# make test   build everything and run every test (installs what the tests need)
# make bench  build and run the benchmarks
# make fuzz   run every fuzz target for FUZZ_SECONDS seconds
# make explore SECONDS=N [SEED=S]  play random orders of events against the program for N seconds
# make install [DESTDIR=...] [PREFIX=...], make uninstall
# make package  the Debian source and binary packages, in build/
# make rpm      the source and binary RPMs, in build/
#
# run and install need only a C++ compiler and CMake; package needs Debian's
# dpkg-dev and debhelper, rpm needs rpmbuild. CMAKE_ARGS goes to CMake's
# configure step, e.g. CMAKE_ARGS=-DZAVELO_PRINTER=/dev/usb/lp0. The test,
# sanitizer, fuzz and bench builds make warnings errors (ZAVELO_WERROR=ON);
# any other build, a distribution's too, only warns.

# CMake's own make runs below this one: without this, each prints the
# folders it enters and leaves.
MAKEFLAGS += --no-print-directory

BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
FUZZ_SECONDS ?= 60
FRESH_RELEASES ?= --side-by-side bookworm trixie
SECONDS ?= 600
SEED ?=
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_ARGS ?=
# Each fuzz target has its seed corpus in tests/fuzz/corpus/<target>.
FUZZERS := $(notdir $(wildcard tests/fuzz/corpus/*))

.PHONY: all build run deps test test-build sanitize tsan fuzz fuzz-build fuzz-corpus bench explore install \
	uninstall package rpm install-check package-check rpm-check fresh-check clean

all: build

# Configured until a configure has made the build's Makefile (one that
# failed or was stopped leaves none, so the next make configures again),
# and again whenever CMAKE_ARGS is given.
ifneq ($(strip $(CMAKE_ARGS)),)
.PHONY: $(BUILD)/Makefile
endif
$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

run: $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target zavelo
	$(BUILD)/zavelo

# The system's packages the tests need, and the xterm.js test's npm packages
# (tests/emulators/xtermjs) into $(BUILD)/tests/emulators/xtermjs.
deps:
	./tools/install-test-deps $(BUILD)

# The tests are built whenever GoogleTest is found; here they must be.
test-build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAVELO_TESTS=ON -DZAVELO_REQUIRE_TESTS=ON -DZAVELO_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

test: test-build sanitize tsan fuzz-corpus
	cd $(BUILD) && ctest --output-on-failure --no-tests=error
	$(MAKE) install-check package-check rpm-check

# Each file it installs is listed in $(BUILD)/install_manifest.txt, and each
# directory it makes in $(BUILD)/install_dirs.txt; make uninstall, with the
# same DESTDIR, removes them.
install: build
	DESTDIR="$(DESTDIR)" cmake -DMODE=install -DBUILD="$(BUILD)" -DPREFIX="$(PREFIX)" -P cmake/Install.cmake

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMODE=uninstall -DBUILD="$(BUILD)" -P cmake/Install.cmake

# As Debian builds it (dpkg-buildpackage, the unit tests run unless
# DEB_BUILD_OPTIONS has nocheck), from a copy of the tree:
# $(BUILD)/zavelo_<version>_<arch>.deb, with the source package, the .changes
# and the .buildinfo beside it.
package:
	./packaging/build-deb $(BUILD) $(JOBS)

# rpmbuild, from packaging/zavelo.spec: $(BUILD)/zavelo-<version>-1.<arch>.rpm
# and $(BUILD)/zavelo-<version>-1.src.rpm.
rpm:
	./packaging/build-rpm $(BUILD)

# A build with libcups and the test libraries hidden in a scratch folder:
# make run on a pseudo-terminal, Ctrl+P there, make install, the configured
# manual page, make uninstall; a configure run again once its Makefile is
# gone; and a configure in the source folder, which must leave the Makefile
# alone.
install-check:
	./tests/package/check_install.sh

# The README's two commands on fresh minbase roots of Debian bookworm and
# trixie made with debootstrap, as root and as an ordinary user; run as
# root (tests/fresh/fresh_roots.sh).
fresh-check: deps
	./tests/fresh/fresh_roots.sh $(FRESH_RELEASES)

# The source package built in clean roots of bookworm and trixie, each
# release's lintian, autopkgtest and piuparts there (as root; one line says
# when they are left out), reprotest, and the package's manual page.
package-check: package
	./tests/package/check_package.sh $(BUILD) $(JOBS)

# rpmlint, and the RPM's files against the Debian package's.
rpm-check: package rpm
	./tests/package/check_rpm.sh $(BUILD)

# The unit tests, then the end-to-end and printing tests against the
# programs, all built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: test-build
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZAVELO_SANITIZE=ON -DZAVELO_REQUIRE_TESTS=ON -DZAVELO_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests programs
	./$(ASAN_BUILD)/tests/unit_tests --gtest_brief=1
	ZAVELO_BUILD_DIR=$(CURDIR)/$(ASAN_BUILD) ZAVELO_SANITIZED=1 ./$(BUILD)/tests/e2e_tests --gtest_brief=1
	ZAVELO_BUILD_DIR=$(CURDIR)/$(ASAN_BUILD) ZAVELO_SANITIZED=1 ./$(BUILD)/tests/print/print_tests --gtest_brief=1

# The unit, end-to-end and printing tests and the explorer's regression
# cases against a ThreadSanitizer build; every report is a file in
# $(TSAN_BUILD)/tsan-reports, and any report fails the run.
tsan: test-build
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZAVELO_TSAN=ON -DZAVELO_REQUIRE_TESTS=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target unit_tests e2e_tests print_tests programs
	./tests/tsan/run.sh $(BUILD) $(TSAN_BUILD)

# The fuzz targets need clang (libFuzzer); they build in their own folder.
fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZAVELO_FUZZ=ON -DZAVELO_TESTS=OFF -DZAVELO_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZERS)

# Each target for FUZZ_SECONDS seconds, from its seed corpus; what it learns
# stays in $(FUZZ_BUILD)/corpus, an input that crashes it or draws a
# sanitizer's report in $(FUZZ_BUILD)/findings.
fuzz: fuzz-build
	@status=0; for f in $(FUZZERS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$f $(FUZZ_BUILD)/findings/$$f; \
	  echo "== $$f, $(FUZZ_SECONDS) s"; \
	  ./$(FUZZ_BUILD)/tests/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$$f/ \
	    $(FUZZ_BUILD)/corpus/$$f tests/fuzz/corpus/$$f \
	    || { echo "$$f: FINDING, input kept in $(FUZZ_BUILD)/findings/$$f/"; status=1; }; \
	done; exit $$status

# Every seed input once through its target: a quick regression run. What
# libFuzzer prints for each input is kept in $(FUZZ_BUILD)/<target>.log and
# shown only when the run fails.
fuzz-corpus: fuzz-build
	@set -e; for f in $(FUZZERS); do \
	  echo "== $$f over its seed corpus ($$(ls tests/fuzz/corpus/$$f | wc -l) inputs)"; \
	  ./$(FUZZ_BUILD)/tests/fuzz/$$f tests/fuzz/corpus/$$f/* >$(FUZZ_BUILD)/$$f.log 2>&1 || \
	    { cat $(FUZZ_BUILD)/$$f.log; echo "$$f: FINDING over its seed corpus"; exit 1; }; \
	done

# Fresh sequences for SECONDS seconds (from seed SEED on, when given); each
# failure is shrunk and added to the table of faults not fixed yet. The last
# line gives the sequences run, the events played and the failures found.
explore: test-build
	./$(BUILD)/tests/explore/explore --seconds $(SECONDS) $(if $(SEED),--seed $(SEED)) \
	  --found tests/explore/unfixed.txt

# In a folder of its own, so that the main build stays as it was configured.
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAVELO_BENCH=ON -DZAVELO_TESTS=OFF -DZAVELO_WERROR=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	./$(BENCH_BUILD)/bench/micro_bench
	./$(BENCH_BUILD)/bench/screen_figures ./$(BENCH_BUILD)/zavelo
	./$(BENCH_BUILD)/bench/process_bench ./$(BENCH_BUILD)/zavelo ./$(BENCH_BUILD)/bench/floor

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
