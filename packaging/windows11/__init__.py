"""The Windows 11 sparse package: pack_msix packs it, check_msix checks it signed."""
