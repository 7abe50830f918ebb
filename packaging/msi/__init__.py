"""The installer packages: build_msi builds them with wixl, finish_msi completes them."""
