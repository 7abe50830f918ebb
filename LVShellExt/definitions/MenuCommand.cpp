#include "definitions/MenuCommand.h"

const MenuCommand* FindCommand(const CommandTable& commands, UINT offset) noexcept
{
    return offset < commands.size() ? &commands[offset] : nullptr;
}
