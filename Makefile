# Set-up and build on Debian: every target installs what is missing first.
# Two builds of the same source: build/x86 (32-bit, the primary one) and build/x64.
BUILDS := x86 x64
TOOLCHAIN_x86 := cmake/mingw-i686.cmake
TOOLCHAIN_x64 := cmake/mingw-x86_64.cmake
# The primary build, for targets that need just one.
BUILD_DIR := build/x86
JOBS ?= $(shell nproc)

.PHONY: all bootstrap configure dll test bench demo clean \
        $(BUILDS:%=configure-%) $(BUILDS:%=dll-%) $(BUILDS:%=test-%)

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

# The handler registered in a demo Wine prefix, with lvmenu playing Explorer.
# The 64-bit build gives the DLL that 64-bit Explorer loads, and the lvmenu that checks it.
demo: configure-x86 configure-x64
	cmake --build $(BUILD_DIR) -j $(JOBS) --target LVShellExt lvmenu LorvaneStandIn
	cmake --build build/x64 -j $(JOBS) --target LVShellExt lvmenu
	tools/demo.sh $(BUILD_DIR) build/x64

clean:
	rm -rf build
