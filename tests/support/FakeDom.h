#pragma once

#include <windows.h>
#include <msxml2.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A stand-in for the DOMDocument30 class, registered in the test process while a
// case runs: the DLL's loader then reads an in-memory tree through the same
// interfaces, and meets a failure exactly where the case put one.

// The DOM calls the loader makes, as places where a node can answer differently.
enum class DomCall
{
    Load,
    DocumentElement,
    FirstChild,
    NextSibling,
    NodeType,
    NodeName,
    ElementsByTagName,
    ListLength,
    ListItem,
    Text,
    AttributeNode,
    NodeValue,
};

struct FakeNode;
using FakeTree = std::shared_ptr<FakeNode>;

struct FakeNode
{
    DOMNodeType type = NODE_ELEMENT;
    std::wstring name;
    std::wstring text;          // of a text or comment node
    VARTYPE valueType = VT_BSTR;  // of an attribute: VT_BSTR (text), VT_I4 (number) or VT_NULL
    long number = 0;
    std::vector<FakeTree> attributes;
    std::vector<FakeTree> children;
    FakeNode* parent = nullptr;
    // A failure code makes the call fail (leaving an error object for the thread);
    // a success code makes it succeed with nothing (a null node, say).
    std::map<DomCall, HRESULT> answers;
};

FakeTree Element(const std::wstring& name, std::vector<FakeTree> children = {});
FakeTree Text(const std::wstring& text);
FakeTree Comment(const std::wstring& text);
// An element holding only text: <name>text</name>.
FakeTree TextElement(const std::wstring& name, const std::wstring& text);
FakeTree WithAttribute(FakeTree element, const std::wstring& name, const std::wstring& value);
FakeTree WithNumberAttribute(FakeTree element, const std::wstring& name, long value);
FakeTree WithNullAttribute(FakeTree element, const std::wstring& name);
// The node answers this call with `result`; returns the node for nesting.
FakeTree Answering(FakeTree node, DomCall call, HRESULT result);

// Registered for this thread's apartment from construction to destruction.
class FakeDomClass
{
public:
    // Every document the class creates loads `root` as its document element.
    explicit FakeDomClass(FakeTree root);
    ~FakeDomClass();
    FakeDomClass(const FakeDomClass&) = delete;
    FakeDomClass& operator=(const FakeDomClass&) = delete;

    bool Registered() const { return cookie_ != 0; }

    // What creating a document returns; a failure code makes creation fail.
    HRESULT createResult = S_OK;
    // Calls that the document itself answers differently (Load, DocumentElement).
    std::map<DomCall, HRESULT> documentAnswers;
    // What setProperty answers; a DOM refuses a property it does not know.
    HRESULT setPropertyResult = S_OK;
    // Files that load() was handed, in order, by their text: a test that looks at them
    // writes each copy's own path into it.
    std::vector<std::wstring> loadedPaths;
    // Called by load() once it has the stream, as a parse of it would be under way.
    std::function<void()> duringLoad;
    // How the document was set to parse when load() was called, one per load.
    struct ParseSettings
    {
        // MSXML 3.0's defaults.
        bool resolveExternals = true;
        bool validateOnParse = true;
        bool prohibitDtd = false;

        bool operator==(const ParseSettings& other) const
        {
            return resolveExternals == other.resolveExternals && validateOnParse == other.validateOnParse &&
                   prohibitDtd == other.prohibitDtd;
        }
    };
    std::vector<ParseSettings> settingsAtLoad;
    // DOM objects handed out and not yet released.
    long liveObjects = 0;

private:
    FakeTree root_;
    FakeTree document_;
    DWORD cookie_ = 0;
};
