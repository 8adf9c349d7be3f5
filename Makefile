# make run    build the browser and start it in this terminal
# make test   build everything and run every test (installs what the tests need)
# make bench  build and run the benchmarks

BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: all build run test unit e2e sanitize bench deps clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/zavelo

deps:
	./tools/install-test-deps

test: deps build sanitize
	cd $(BUILD) && ctest --output-on-failure

sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZAVELO_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests
	./$(ASAN_BUILD)/tests/unit_tests --gtest_brief=1

bench: deps
	cmake -S . -B $(BUILD) -DZAVELO_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	./$(BUILD)/bench/micro_bench
	./$(BUILD)/bench/screen_figures ./$(BUILD)/zavelo

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
