<#
.SYNOPSIS
Builds, signs and registers the sparse package that puts Lorvane into Windows 11's
first-level context menu; with -Remove, takes it back.

.DESCRIPTION
Windows 11 shows in its first-level context menu only the Explorer commands that a
package with identity declares. This script gives Lorvane that identity without
repackaging it:

  1. makeappx (Windows SDK) packs AppxManifest.xml and its logos into an .msix, with
     the publisher set to the subject of the certificate you name;
  2. signtool (Windows SDK) signs the .msix with that certificate, which the machine
     must trust (for a certificate of your own, import it into the local machine's
     Trusted People store);
  3. Add-AppxPackage registers it with the Lorvane installation folder as its external
     location. The package's COM class is x64\LVShellExt.dll below that folder.

It needs Windows 10 or later with the Windows SDK; it was written for Windows and has
not been run anywhere else.

.EXAMPLE
.\LorvanePackage.ps1 -Certificate C:\Keys\Kestrane.pfx -InstallFolder 'C:\Program Files\Lorvane'

.EXAMPLE
.\LorvanePackage.ps1 -Remove
#>
[CmdletBinding(DefaultParameterSetName = 'Register')]
param(
    # The signing certificate, a .pfx file with its private key.
    [Parameter(ParameterSetName = 'Register', Mandatory)]
    [string] $Certificate,

    # The .pfx file's password, if it has one.
    [Parameter(ParameterSetName = 'Register')]
    [SecureString] $Password,

    # The Lorvane installation folder, which holds Lorvane.exe and x64\LVShellExt.dll.
    [Parameter(ParameterSetName = 'Register', Mandatory)]
    [string] $InstallFolder,

    # Where the package is built.
    [Parameter(ParameterSetName = 'Register')]
    [string] $OutputFolder = (Join-Path $env:TEMP 'LorvanePackage'),

    # Takes the registered package back.
    [Parameter(ParameterSetName = 'Remove', Mandatory)]
    [switch] $Remove
)

$ErrorActionPreference = 'Stop'
$PackageName = 'KestraneSoftware.Lorvane.ShellMenu'

# A tool of the Windows SDK: from the PATH, else the newest x64 copy in the SDK.
function Find-SdkTool([string] $Name) {
    $onPath = Get-Command $Name -ErrorAction SilentlyContinue
    if ($onPath) {
        return $onPath.Source
    }
    $kits = Join-Path ${env:ProgramFiles(x86)} 'Windows Kits\10\bin'
    $found = Get-ChildItem -Path $kits -Filter $Name -Recurse -ErrorAction SilentlyContinue |
        Where-Object { $_.Directory.Name -eq 'x64' } |
        Sort-Object FullName -Descending |
        Select-Object -First 1
    if (-not $found) {
        throw "$Name was not found: install the Windows SDK or put its bin folder on the PATH"
    }
    return $found.FullName
}

function Invoke-Tool([string] $Tool, [string[]] $Arguments) {
    & $Tool @Arguments
    if ($LASTEXITCODE -ne 0) {
        throw "$(Split-Path $Tool -Leaf) failed with exit code $LASTEXITCODE"
    }
}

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
foreach ($file in 'Lorvane.exe', 'x64\LVShellExt.dll') {
    if (-not (Test-Path (Join-Path $InstallFolder $file))) {
        throw "$InstallFolder holds no $file"
    }
}

# The package's publisher must be the certificate's subject, or signing fails.
$pfxArguments = @{ FilePath = $Certificate }
if ($Password) {
    $pfxArguments.Password = $Password
}
$pfx = Get-PfxData @pfxArguments
$publisher = $pfx.EndEntityCertificates[0].Subject

$content = Join-Path $OutputFolder 'content'
if (Test-Path $content) {
    Remove-Item $content -Recurse -Force
}
New-Item -ItemType Directory -Path $content | Out-Null
Copy-Item -Path (Join-Path $PSScriptRoot 'Assets') -Destination $content -Recurse
[xml] $manifest = Get-Content -Raw -Path (Join-Path $PSScriptRoot 'AppxManifest.xml')
$manifest.Package.Identity.Publisher = $publisher
$manifest.Save((Join-Path $content 'AppxManifest.xml'))

$msix = Join-Path $OutputFolder 'Lorvane.msix'
Invoke-Tool (Find-SdkTool 'makeappx.exe') @('pack', '/d', $content, '/p', $msix, '/nv', '/o')

$signing = @('sign', '/fd', 'SHA256', '/f', $Certificate)
if ($Password) {
    $signing += @('/p', [System.Net.NetworkCredential]::new('', $Password).Password)
}
Invoke-Tool (Find-SdkTool 'signtool.exe') ($signing + $msix)

# A package of the same version cannot be added over itself.
$registered = Get-RegisteredPackage
if ($registered) {
    Remove-AppxPackage -Package $registered.PackageFullName
}
Add-AppxPackage -Path $msix -ExternalLocation $InstallFolder
Write-Host "Registered $msix with the external location $InstallFolder"
Write-Host 'Restart Explorer (or sign out and in) to see Lorvane in the first-level menu'
