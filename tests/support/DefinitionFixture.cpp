#include "support/DefinitionFixture.h"

#include "support/ItemNames.h"
#include "shellhost/DataObjects.h"
#include "shellhost/ShellFolders.h"
#include "support/Server.h"

const std::string kWorkedExample = R"(<?xml version='1.0' encoding='utf-8'?>
<menu>
  <menuItem>
    <name>Resize photos</name>
    <target>%USERPROFILE%\Scripts\resize-photos</target>
    <arguments>800 600</arguments>
    <help>Makes smaller copies of the selected photos</help>
    <mask>*.jpg</mask>
    <scope min='1' max='20'>Files</scope>
  </menuItem>
  <separator>
    <scope>Files</scope>
  </separator>
  <menuItem>
    <name>Archive folder</name>
    <target>C:\Scripts\archive-folder</target>
    <scope max='1'>Directories</scope>
  </menuItem>
  <shortcut>not an entry</shortcut>
</menu>
)";

std::vector<std::wstring> PopupWith(const std::vector<std::wstring>& entries)
{
    std::vector<std::wstring> shape = entries;
    if (!entries.empty())
        shape.push_back(L"-");
    shape.push_back(L"Menu Editor...");
    shape.push_back(L"About...");
    return shape;
}

std::vector<std::wstring> Shape(const RightClick& click)
{
    return MenuTexts(click.popupItems);
}

void ExpectNumbering(const RightClick& click, UINT idCmdFirst)
{
    for (size_t position = 0; position < click.popupItems.size(); ++position)
    {
        const MenuEntry& item = click.popupItems[position];
        if (!item.IsSeparator())
        {
            EXPECT_EQ(idCmdFirst + position, item.id) << "item " << position;
        }
    }
    EXPECT_EQ(click.popupItems.size() + 2, click.IdsUsed());
}

void DefinitionCopies::WriteInto(Sandbox& world) const
{
    if (roaming)
        Sandbox::WriteDefinition(world.RoamingDefinition(), *roaming);
    if (local)
        Sandbox::WriteDefinition(world.LocalDefinition(), *local);
    if (installed)
        Sandbox::WriteDefinition(world.InstalledDefinition(), *installed);
    if (productKey)
        world.SetInstallLocation(world.InstallFolder());
}

void RedirectRoamingFolder(const std::wstring& path)
{
    ASSERT_EQ(ERROR_SUCCESS, WriteShellFolder(L"AppData", path));
}

DefinitionCopies RoamingCopy(const std::string& bytes)
{
    return DefinitionCopies().Roaming(bytes);
}

std::wstring DefinitionTest::File(const std::wstring& name) const
{
    const std::wstring path = sandbox.Folder() / (L"Items\\" + name);
    if (!PathExists(path))
        sandbox.Folder().AddFile(L"Items\\" + name, "content");
    return path;
}

std::wstring DefinitionTest::Folder(const std::wstring& name) const
{
    return sandbox.Folder().AddFolder(L"Items\\" + name);
}

std::vector<std::wstring> DefinitionTest::Select(const std::vector<std::wstring>& names) const
{
    std::vector<std::wstring> paths;
    for (const std::wstring& name : names)
    {
        if (NamesWholePath(name))
            paths.push_back(name);
        else if (NamesFolder(name))
            paths.push_back(Folder(name.substr(0, name.size() - 1)));
        else
            paths.push_back(File(name));
    }
    return paths;
}

void DefinitionTest::WriteInstalled(const std::string& bytes)
{
    Sandbox::WriteDefinition(sandbox.InstalledDefinition(), bytes);
    SetInstalled();
}

RightClick DefinitionTest::Click(const std::vector<std::wstring>& paths, QueryOptions options) const
{
    auto selection = ShellSelection(paths);
    EXPECT_TRUE(selection) << "no data object for the selection";
    auto handler = NewHandler(selection.Get());
    if (!handler)
        return {};
    return QueryMenu(handler.Get(), options);
}
