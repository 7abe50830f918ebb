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

.PHONY: all bootstrap configure dll release release-parts test bench soak fuzz demo clean installer-parts-x86 \
        $(BUILDS:%=configure-%) $(BUILDS:%=dll-%) $(BUILDS:%=test-%) $(BUILDS:%=fuzz-%)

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

# The signed release in build/release/: both installer packages and the Windows 11
# package, every program in them signed (packaging/release.py says what it holds).
#   read -rs SIGN_PASSWORD && export SIGN_PASSWORD
#   make release SIGN_PFX=cert.pfx [SIGN_TIMESTAMP_URL=...]
# signs with that certificate; without SIGN_PFX, with a test certificate made in
# build/signing/. The password comes from the environment, so that neither make's
# own command line nor a command it prints holds it, and only the two steps of
# release.py see it: the first checks the certificate before anything is built, the
# builds run without the password, and the second signs.
release:
	@env -u SIGN_PASSWORD $(MAKE) --no-print-directory bootstrap
	python3 -m packaging.release --check-certificate
	@env -u SIGN_PASSWORD $(MAKE) --no-print-directory release-parts
	python3 -m packaging.release build/x86 build/x64

release-parts: configure
	cmake --build build/x86 -j $(JOBS) --target LVShellExt lvmenu server_rows
	cmake --build build/x64 -j $(JOBS) --target LVShellExt lvmenu lvpackage

# A password given as make's argument would reach every command through MAKEFLAGS.
ifneq ($(and $(filter command line,$(origin SIGN_PASSWORD)),$(SIGN_PASSWORD)),)
$(error SIGN_PASSWORD on make's command line shows in the process list and reaches every command: \
export it instead (read -rs SIGN_PASSWORD && export SIGN_PASSWORD))
endif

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
	cmake --build build/x86 -j $(JOBS) --target LVShellExt lvmenu msi_install server_rows

# make release RELEASE_URL=https://... names the folder the release will be published
# in, for its winget manifests. Every time in a release is SOURCE_DATE_EPOCH, by default
# the commit's, so that make reproduce, which makes the release of the checked-out
# commit twice in two fresh clones, finds them the same byte for byte (the suite runs
# it as release_reproducible).
.PHONY: reproduce
reproduce: bootstrap
	python3 -m packaging.reproduce --jobs $(JOBS)

bench: configure-x86
	cmake --build $(BUILD_DIR) --target lvbench -j $(JOBS)
	@uptime
	tools/wine-run.sh $(CURDIR)/$(BUILD_DIR)/wine-template $(CURDIR)/$(BUILD_DIR)/bin/lvbench.exe

# Loads, uses and unloads each build's DLL many times, counting the TLS indexes it loses,
# and right-clicks through it a thousand times, counting heap blocks and private bytes.
soak: configure
	@status=0; \
	for build in $(BUILDS); do \
	    cmake --build build/$$build -j $(JOBS) --target LVShellExt soak_tests && \
	    LV_SOAK_CYCLES=$(SOAK_CYCLES) tools/wine-run.sh $(CURDIR)/build/$$build/wine-template \
	        $(CURDIR)/build/$$build/bin/soak_tests.exe || status=1; \
	done; \
	exit $$status

# The fuzzer for as long as asked: make fuzz CASES=100000, or SECONDS=600; fuzz-x64
# for the other build. SEED picks another stream of cases.
CASES ?= 0
SECONDS ?= 0
SEED ?= 1
fuzz: fuzz-x86

$(BUILDS:%=fuzz-%): fuzz-%: configure-%
	cmake --build build/$* -j $(JOBS) --target fuzz_tests
	tools/fuzz.sh build/$* $(CASES) $(SECONDS) $(JOBS) $(SEED)

# The handler installed with its package in a demo Wine prefix, with lvmenu playing Explorer;
# the 64-bit lvmenu checks what 64-bit Explorer loads.
demo: release
	cmake --build $(BUILD_DIR) -j $(JOBS) --target LorvaneStandIn
	tools/demo.sh $(BUILD_DIR) build/release/LVShellExt-*-x64.msi build/x64

clean:
	rm -rf build
