#include "definitions/MenuCommand.h"

const MenuCommand* FindCommand(const CommandTable& commands, UINT offset) noexcept
{
    return offset < commands.size() ? &commands[offset] : nullptr;
}

const wchar_t* HelpLineOf(const MenuCommand& command) noexcept
{
    return command.help.Empty() ? nullptr : command.help.c_str();
}
