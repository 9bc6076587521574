BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all profile build engine run install test clean asan tsan

all: build

# Release builds are optimised for a recorded run of the search bench: an
# instrumented build beside $(BUILD) runs it (again only when its code has
# changed), then $(BUILD) is compiled with the profile. PGO=0 builds without.
PGO ?= 1
PROFILE_BUILD = $(BUILD)-profile
PROFILE_DATA = $(abspath $(PROFILE_BUILD))/data
ifeq ($(PGO),0)
PROFILE_STEP =
USE_PROFILE = -DQUORVATH_PROFILE=
else
PROFILE_STEP = profile
USE_PROFILE = -DQUORVATH_PROFILE=use -DQUORVATH_PROFILE_DATA=$(PROFILE_DATA)
endif

profile:
	cmake -S . -B $(PROFILE_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUORVATH_TESTS=OFF \
	  -DQUORVATH_PROFILE=generate -DQUORVATH_PROFILE_DATA=$(PROFILE_DATA)
	cmake --build $(PROFILE_BUILD) --target bench -j $(JOBS)
	tools/take_profile.sh $(PROFILE_BUILD)/bench $(PROFILE_DATA)

# Everything: the engine, the tools and the tests (needs GoogleTest).
build: $(PROFILE_STEP)
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQUORVATH_TESTS=ON $(USE_PROFILE)
	cmake --build $(BUILD) -j $(JOBS)

# The engine alone, so that playing needs only a compiler and CMake. A build
# folder configured before keeps its settings: switching the tests off there
# would only have "make test" configure them back.
engine: $(PROFILE_STEP)
	test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQUORVATH_TESTS=OFF
	cmake -S . -B $(BUILD) $(USE_PROFILE)
	cmake --build $(BUILD) --target quorvath quorvath_book -j $(JOBS)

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
	rm -rf $(BUILD) $(PROFILE_BUILD) build-asan build-tsan build-fuzz
