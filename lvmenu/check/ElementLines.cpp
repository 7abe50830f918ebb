#include "check/ElementLines.h"

#include <windows.h>
#include <ole2.h>
#include <msxml2.h>

#include <new>

#include "win/ComPtr.h"
#include "win/Text.h"
#include "xml/XmlDocument.h"

// <msxml2.h> declares these, but no import library defines them.
extern "C" const CLSID CLSID_SAXXMLReader30 = {
    0x3124c396, 0xfb13, 0x4836, {0xa6, 0xad, 0x13, 0x17, 0xf1, 0x71, 0x36, 0x88}};
extern "C" const IID IID_ISAXXMLReader = {
    0xa4f96ed0, 0xf829, 0x476e, {0x81, 0xc0, 0xcd, 0xc7, 0xbd, 0x2a, 0x08, 0x02}};
extern "C" const IID IID_ISAXContentHandler = {
    0x1545cdfa, 0x9e4e, 0x4497, {0xa8, 0xa4, 0x2b, 0xf7, 0xd0, 0x11, 0x2c, 0x44}};
extern "C" const IID IID_ISAXErrorHandler = {
    0xa60511c4, 0xccf5, 0x479e, {0x98, 0xa3, 0xdc, 0x8d, 0xc5, 0x45, 0xb7, 0xd0}};

namespace
{
// Receives the reader's events. It lives on the stack of ReadElementLines and outlives
// the reader that holds it, so its references need no count.
class LineRecorder final : public ISAXContentHandler, public ISAXErrorHandler
{
public:
    explicit LineRecorder(ElementLines& result) noexcept : result_(result) {}
    LineRecorder(const LineRecorder&) = delete;
    LineRecorder& operator=(const LineRecorder&) = delete;

    HRESULT WINAPI QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ISAXContentHandler)
            *object = static_cast<ISAXContentHandler*>(this);
        else if (iid == IID_ISAXErrorHandler)
            *object = static_cast<ISAXErrorHandler*>(this);
        else
        {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    ULONG WINAPI AddRef() override { return 2; }
    ULONG WINAPI Release() override { return 1; }

    HRESULT WINAPI putDocumentLocator(ISAXLocator* locator) override
    {
        locator_ = ComPtr<ISAXLocator>(locator);
        return S_OK;
    }
    HRESULT WINAPI startElement(const wchar_t*, int, const wchar_t*, int, const wchar_t*, int,
                                ISAXAttributes*) override
    {
        // A failed append only loses the lines; the caller sees fewer than it needs.
        try
        {
            result_.lines.push_back(CurrentLine(locator_.Get()));
        }
        catch (const std::bad_alloc&)
        {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }
    HRESULT WINAPI fatalError(ISAXLocator* locator, const wchar_t* message, HRESULT code) override
    {
        if (result_.stop)
            return code;
        int column = 0;
        if (locator)
            locator->getColumnNumber(&column);
        // Without memory for the reason the position is lost too, as a failed append loses lines.
        try
        {
            result_.stop = ElementLines::Stop{CurrentLine(locator), column, TrimmedEnd(message ? message : L"")};
        }
        catch (const std::bad_alloc&)
        {
            return E_OUTOFMEMORY;
        }
        return code;
    }

    HRESULT WINAPI startDocument() override { return S_OK; }
    HRESULT WINAPI endDocument() override { return S_OK; }
    HRESULT WINAPI startPrefixMapping(const wchar_t*, int, const wchar_t*, int) override { return S_OK; }
    HRESULT WINAPI endPrefixMapping(const wchar_t*, int) override { return S_OK; }
    HRESULT WINAPI endElement(const wchar_t*, int, const wchar_t*, int, const wchar_t*, int) override { return S_OK; }
    HRESULT WINAPI characters(const wchar_t*, int) override { return S_OK; }
    HRESULT WINAPI ignorableWhitespace(const wchar_t*, int) override { return S_OK; }
    HRESULT WINAPI processingInstruction(const wchar_t*, int, const wchar_t*, int) override { return S_OK; }
    HRESULT WINAPI skippedEntity(const wchar_t*, int) override { return S_OK; }
    HRESULT WINAPI error(ISAXLocator*, const wchar_t*, HRESULT) override { return S_OK; }
    HRESULT WINAPI ignorableWarning(ISAXLocator*, const wchar_t*, HRESULT) override { return S_OK; }

    void Done() noexcept { locator_.Reset(); }

private:
    static long CurrentLine(ISAXLocator* locator) noexcept
    {
        int line = 0;
        if (!locator || FAILED(locator->getLineNumber(&line)))
            return 0;
        return line;
    }

    ElementLines& result_;
    ComPtr<ISAXLocator> locator_;
};
}

namespace
{
// As the handler's DOM is told: nothing outside the file is read, and a document type
// declaration is refused. MSXML 3.0's defaults leave an internal DTD's entities to be
// expanded, so each is set explicitly; a reader that refuses one is not used at all.
// (Wine's reader takes these features and ignores them.)
bool ReadNothingOutside(ISAXXMLReader* reader)
{
    const struct
    {
        const wchar_t* name;
        VARIANT_BOOL value;
    } features[] = {
        {L"http://xml.org/sax/features/external-general-entities", VARIANT_FALSE},
        {L"http://xml.org/sax/features/external-parameter-entities", VARIANT_FALSE},
        {L"prohibit-dtd", VARIANT_TRUE},
    };
    for (const auto& feature : features)
    {
        if (FAILED(reader->putFeature(feature.name, feature.value)))
            return false;
    }
    return true;
}
}

ElementLines ReadElementLines(const std::wstring& path)
{
    ElementLines result;
    LineRecorder recorder(result);
    {
        ComPtr<ISAXXMLReader> reader;
        if (FAILED(::CoCreateInstance(CLSID_SAXXMLReader30, nullptr, CLSCTX_INPROC_SERVER, IID_ISAXXMLReader,
                                      reader.PutVoid())))
            return result;
        // The bytes the DOM is given, read the same way.
        ComPtr<IStream> file;
        if (FAILED(OpenXmlFile(path.c_str(), file)))
            return result;
        if (FAILED(reader->putContentHandler(&recorder)) || FAILED(reader->putErrorHandler(&recorder)) ||
            !ReadNothingOutside(reader.Get()))
            return result;

        VARIANT input;
        ::VariantInit(&input);
        input.vt = VT_UNKNOWN;
        input.punkVal = file.Get();
        result.complete = SUCCEEDED(reader->parse(input)) && !result.stop;
    }
    recorder.Done();
    return result;
}
