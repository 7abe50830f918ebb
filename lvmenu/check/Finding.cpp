#include "check/Finding.h"

std::wstring FormatFinding(const std::wstring& file, const Finding& finding)
{
    std::wstring text = file + L":";
    if (finding.line > 0)
        text += std::to_wstring(finding.line) + L":";
    text += finding.severity == Severity::Error ? L" error: " : L" warning: ";
    return text + finding.message + L". Fix: " + finding.fix + L".";
}
