# Set-up and build on Debian: every target installs what is missing first.
BUILD_DIR := build/x86
CMAKE_FLAGS := -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-i686.cmake
JOBS ?= $(shell nproc)

.PHONY: all bootstrap configure dll test bench clean

all: dll

bootstrap:
	@tools/bootstrap.sh

configure: bootstrap
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

dll: configure
	cmake --build $(BUILD_DIR) --target LVShellExt

test: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: configure
	cmake --build $(BUILD_DIR) --target lvbench -j $(JOBS)
	@uptime
	tools/wine-run.sh $(CURDIR)/$(BUILD_DIR)/wine-template $(CURDIR)/$(BUILD_DIR)/bin/lvbench.exe

clean:
	rm -rf build
