# Set-up and build on Debian: every target installs what is missing first.
# Two builds of the same source: build/x86 (32-bit, the primary one) and build/x64.
BUILDS := x86 x64
TOOLCHAIN_x86 := cmake/mingw-i686.cmake
TOOLCHAIN_x64 := cmake/mingw-x86_64.cmake
# The primary build, for targets that need just one.
BUILD_DIR := build/x86
JOBS ?= $(shell nproc)
# Cycles per case of the long soak; make test runs a short one.
SOAK_CYCLES ?= 5000

.PHONY: all bootstrap configure dll msi test bench soak demo clean installer-parts-x86 \
        $(BUILDS:%=configure-%) $(BUILDS:%=dll-%) $(BUILDS:%=test-%)

all: dll

bootstrap:
	@tools/bootstrap.sh

configure: $(BUILDS:%=configure-%)

# CMake keeps the compilers a build tree was first configured with: a tree made with
# other ones than its toolchain file names is configured afresh.
$(BUILDS:%=configure-%): configure-%: bootstrap
	@compiler=$$(sed -n 's/^set(CMAKE_CXX_COMPILER \(.*\))$$/\1/p' $(TOOLCHAIN_$*)); \
	if [ ! -f build/$*/build.ninja ]; then fresh=; \
	elif grep -qs "^set(CMAKE_CXX_COMPILER \".*/$$compiler\")" build/$*/CMakeFiles/*/CMakeCXXCompiler.cmake; then exit 0; \
	else fresh=--fresh; fi; \
	cmake $$fresh -S . -B build/$* -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/$(TOOLCHAIN_$*)

dll: $(BUILDS:%=dll-%)

$(BUILDS:%=dll-%): dll-%: configure-%
	cmake --build build/$* -j $(JOBS) --target LVShellExt

# The installer packages of this version alone, from the DLLs of both builds.
msi: dll
	rm -rf build/msi
	packaging/msi/build-msi.py build/msi build/x86/LVShellExt.dll build/x64/LVShellExt.dll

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

# The x64 build's installer tests take the x86 DLL, lvmenu and msi_install from build/x86.
test-x64: installer-parts-x86
installer-parts-x86: configure-x86
	cmake --build build/x86 -j $(JOBS) --target LVShellExt lvmenu msi_install

bench: configure-x86
	cmake --build $(BUILD_DIR) --target lvbench -j $(JOBS)
	@uptime
	tools/wine-run.sh $(CURDIR)/$(BUILD_DIR)/wine-template $(CURDIR)/$(BUILD_DIR)/bin/lvbench.exe

# Loads, uses and unloads each build's DLL many times, counting the TLS indexes it loses.
soak: configure
	@status=0; \
	for build in $(BUILDS); do \
	    cmake --build build/$$build -j $(JOBS) --target LVShellExt soak_tests && \
	    LV_SOAK_CYCLES=$(SOAK_CYCLES) tools/wine-run.sh $(CURDIR)/build/$$build/wine-template \
	        $(CURDIR)/build/$$build/bin/soak_tests.exe || status=1; \
	done; \
	exit $$status

# The handler installed with its package in a demo Wine prefix, with lvmenu playing Explorer.
demo: msi
	cmake --build $(BUILD_DIR) -j $(JOBS) --target lvmenu LorvaneStandIn
	tools/demo.sh $(BUILD_DIR) build/msi/LVShellExt-*-x64.msi

clean:
	rm -rf build
