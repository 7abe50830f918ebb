<#
.SYNOPSIS
Registers the signed sparse package that the x64 package installed, which puts Lorvane
into Windows 11's first-level context menu; with -Remove, takes it back.

.DESCRIPTION
Windows 11 shows in its first-level context menu only the Explorer commands that a
package with identity declares. The release's Lorvane-<version>.msix gives Lorvane that
identity without repackaging it; it is built and signed on Linux (make release), and
the x64 package installs it as Lorvane.msix in the Lorvane installation folder.
This script registers it with that folder as its external location, for the current
user. The certificate that signed it must be trusted on the machine (see
docs/Install.md); the package's COM class is x64\LVShellExt.dll below that folder.

It needs Windows 11; it was written for Windows and has not been run anywhere else.

.EXAMPLE
.\LorvanePackage.ps1 -InstallFolder 'C:\Program Files\Kestrane Software\Lorvane'

.EXAMPLE
.\LorvanePackage.ps1 -Remove
#>
[CmdletBinding(DefaultParameterSetName = 'Register')]
param(
    # The Lorvane installation folder, which holds Lorvane.exe, x64\LVShellExt.dll and
    # Lorvane.msix.
    [Parameter(ParameterSetName = 'Register', Mandatory)]
    [string] $InstallFolder,

    # The signed package, if not the installation folder's Lorvane.msix.
    [Parameter(ParameterSetName = 'Register')]
    [string] $Package,

    # Takes the registered package back.
    [Parameter(ParameterSetName = 'Remove', Mandatory)]
    [switch] $Remove
)

$ErrorActionPreference = 'Stop'
$PackageName = 'KestraneSoftware.Lorvane.ShellMenu'

function Get-RegisteredPackage {
    Get-AppxPackage -Name $PackageName
}

if ($Remove) {
    $registered = Get-RegisteredPackage
    if (-not $registered) {
        Write-Host "$PackageName is not registered"
        return
    }
    Remove-AppxPackage -Package $registered.PackageFullName
    Write-Host "Removed $($registered.PackageFullName); the classic entry stays under 'Show more options'"
    return
}

$InstallFolder = (Resolve-Path $InstallFolder).Path
if (-not $Package) {
    $Package = Join-Path $InstallFolder 'Lorvane.msix'
}
foreach ($file in 'Lorvane.exe', 'x64\LVShellExt.dll') {
    if (-not (Test-Path (Join-Path $InstallFolder $file))) {
        throw "$InstallFolder holds no $file"
    }
}
if (-not (Test-Path $Package)) {
    throw "$Package does not exist: install the x64 package, or name the release's .msix with -Package"
}

# A package of the same version cannot be added over itself.
$registered = Get-RegisteredPackage
if ($registered) {
    Remove-AppxPackage -Package $registered.PackageFullName
}
Add-AppxPackage -Path $Package -ExternalLocation $InstallFolder
Write-Host "Registered $Package with the external location $InstallFolder"
Write-Host 'Restart Explorer (or sign out and in) to see Lorvane in the first-level menu'
