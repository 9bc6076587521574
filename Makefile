BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all build run test clean asan tsan

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/quorvath

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Debug: the board checks run too, and an optimised ASan build meets a GCC
# fault that flags stores to thread_local flags as null-pointer stores.
asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUORVATH_ASAN=ON
	cmake --build build-asan -j $(JOBS)
	tools/sanitizer_tests.sh asan build-asan -E '$(GUI_TESTS)'

# The tests that run the engine's two threads: the interface tests, the
# command line, the stress tests and the scripts.
TSAN_TESTS = ^(Interface|CommandLine|EngineProcess|Stress|script)
# Games on a real clock under xboard: a sanitizer build is too slow for the
# clock, so these run in the Release suite only.
GUI_TESTS = ^script\.xboard_

tsan:
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVATH_TSAN=ON
	cmake --build build-tsan -j $(JOBS)
	tools/sanitizer_tests.sh tsan build-tsan -R '$(TSAN_TESTS)' -E '$(GUI_TESTS)'

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz
