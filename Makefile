# Set-up and build on Debian: every target installs what is missing first.
# Two builds of the same source: build/x86 (32-bit, the primary one) and build/x64.
BUILDS := x86 x64
TOOLCHAIN_x86 := cmake/mingw-i686.cmake
TOOLCHAIN_x64 := cmake/mingw-x86_64.cmake
# The primary build, for targets that need just one.
BUILD_DIR := build/x86
JOBS ?= $(shell nproc)

.PHONY: all bootstrap configure dll test bench fuzz demo clean \
        $(BUILDS:%=configure-%) $(BUILDS:%=dll-%) $(BUILDS:%=test-%) $(BUILDS:%=fuzz-%)

all: dll

bootstrap:
	@tools/bootstrap.sh

configure: $(BUILDS:%=configure-%)

$(BUILDS:%=configure-%): configure-%: bootstrap
	@[ -f build/$*/build.ninja ] || \
	    cmake -S . -B build/$* -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/$(TOOLCHAIN_$*)

dll: $(BUILDS:%=dll-%)

$(BUILDS:%=dll-%): dll-%: configure-%
	cmake --build build/$* -j $(JOBS) --target LVShellExt

# One build after the other, each tested before the next is built, so that the two
# suites never compete for the cores; a failure in the first still tests the second.
test: configure
	@status=0; \
	for build in $(BUILDS); do \
	    $(MAKE) --no-print-directory test-$$build || status=1; \
	done; \
	exit $$status

$(BUILDS:%=test-%): test-%: configure-%
	cmake --build build/$* -j $(JOBS)
	cd build/$* && ctest --output-on-failure -j $(JOBS)

bench: configure-x86
	cmake --build $(BUILD_DIR) --target lvbench -j $(JOBS)
	@uptime
	tools/wine-run.sh $(CURDIR)/$(BUILD_DIR)/wine-template $(CURDIR)/$(BUILD_DIR)/bin/lvbench.exe

# The fuzzer for as long as asked: make fuzz CASES=100000, or SECONDS=600; fuzz-x64
# for the other build. SEED picks another stream of cases.
CASES ?= 0
SECONDS ?= 0
SEED ?= 1
fuzz: fuzz-x86

$(BUILDS:%=fuzz-%): fuzz-%: configure-%
	cmake --build build/$* -j $(JOBS) --target fuzz_tests
	tools/fuzz.sh build/$* $(CASES) $(SECONDS) $(JOBS) $(SEED)

# The handler registered in a demo Wine prefix, with lvmenu playing Explorer.
demo: configure-x86
	cmake --build $(BUILD_DIR) -j $(JOBS) --target LVShellExt lvmenu LorvaneStandIn
	tools/demo.sh $(BUILD_DIR)

clean:
	rm -rf build
