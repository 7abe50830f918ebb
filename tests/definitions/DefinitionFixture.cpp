#include "definitions/DefinitionFixture.h"

#include "shellhost/DataObjects.h"
#include "support/Server.h"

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
