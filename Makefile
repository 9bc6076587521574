BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all build engine run install test clean asan tsan

all: build

# Everything: the engine, the tools and the tests (needs GoogleTest).
build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQUORVATH_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

# The engine alone, so that playing needs only a compiler and CMake. A build
# folder configured before keeps its settings: switching the tests off there
# would only have "make test" configure them back.
engine:
	test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQUORVATH_TESTS=OFF
	cmake --build $(BUILD) --target quorvath -j $(JOBS)

run: engine
	./$(BUILD)/quorvath

# The engine and its manual page, under $(PREFIX) (DESTDIR is honoured too).
install: engine
	cmake --install $(BUILD) --prefix $(PREFIX)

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
