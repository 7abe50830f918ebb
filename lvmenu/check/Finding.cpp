#include "check/Finding.h"

namespace
{
// A sentence ends in one mark: a message that ends in a question takes no full stop.
std::wstring Sentence(const std::wstring& text)
{
    return !text.empty() && (text.back() == L'?' || text.back() == L'.' || text.back() == L'!') ? text : text + L".";
}
}

std::wstring FormatFinding(const std::wstring& file, const Finding& finding)
{
    std::wstring text = file + L":";
    if (finding.line > 0)
        text += std::to_wstring(finding.line) + L":";
    text += finding.severity == Severity::Error ? L" error: " : L" warning: ";
    return text + Sentence(finding.message) + L" Fix: " + Sentence(finding.fix);
}
