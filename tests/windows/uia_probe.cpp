// Asks UI Automation, from outside the program as a screen reader does, for the name and the
// full description of the program's shown window, and prints them as UTF-8 lines:
//   Name=ORVEL TEST
//   FullDescription=...
// The client side of UI Automation is taken from uiautomationcore.dll at run time, since
// MinGW-w64's headers do not declare it.
#include <windows.h>

#include <oleauto.h>

#include <cstdio>
#include <string>

namespace {

using Node = void *;
using NodeFromHandle = HRESULT(WINAPI *)(HWND, Node *);
using GetPropertyValue = HRESULT(WINAPI *)(Node, int, VARIANT *);
using NodeRelease = BOOL(WINAPI *)(Node);

constexpr int namePropertyId = 30005;
constexpr int fullDescriptionPropertyId = 30159;

// Returns the first visible top-level window whose caption is exactly "ORVEL TEST", or null when
// there is none. A caption longer than the buffer is cut to 63 characters, which still cannot
// match the ten wanted.
HWND shownWindow()
{
    HWND found = nullptr;
    // The callback must be a plain function pointer, so the lambda captures nothing and reaches
    // found through the LPARAM.
    EnumWindows(
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t caption[64] = {};
            GetWindowTextW(window, caption, 64);
            if (!IsWindowVisible(window) || std::wstring(caption) != L"ORVEL TEST")
                return TRUE;
            *reinterpret_cast<HWND *>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string utf8(const wchar_t *text)
{
    // The length -1 makes the count include the terminator: "м" gives size 3 and a string of 2
    // bytes. A failed conversion gives 0 and so an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

} // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    // Without the library the pointer stays null and GetProcAddress is not called, so one check
    // below covers a missing library and a missing function.
    const auto fromHandle = core ? reinterpret_cast<NodeFromHandle>(reinterpret_cast<void *>(
                                       GetProcAddress(core, "UiaNodeFromHandle")))
                                 : nullptr;
    const auto getProperty = core ? reinterpret_cast<GetPropertyValue>(reinterpret_cast<void *>(
                                        GetProcAddress(core, "UiaGetPropertyValue")))
                                  : nullptr;
    const auto release = core ? reinterpret_cast<NodeRelease>(reinterpret_cast<void *>(
                                    GetProcAddress(core, "UiaNodeRelease")))
                              : nullptr;
    if (!fromHandle || !getProperty || !release) {
        std::fputs("no UI Automation client in uiautomationcore.dll\n", stderr);
        return 1;
    }
    HWND window = shownWindow();
    Node node = nullptr;
    // The order matters: fromHandle runs only with a window, and node is tested only after the
    // call has filled it.
    if (!window || FAILED(fromHandle(window, &node)) || !node) {
        std::fputs("no UI Automation node for the shown window\n", stderr);
        return 1;
    }
    for (const auto &[name, id] : {std::pair{"Name", namePropertyId},
                                   std::pair{"FullDescription", fullDescriptionPropertyId}}) {
        VARIANT value;
        VariantInit(&value);
        // Only a text value is printed as an answer; otherwise the line shows the variant's type
        // number, and the exit code stays 0.
        if (SUCCEEDED(getProperty(node, id, &value)) && value.vt == VT_BSTR)
            std::printf("%s=%s\n", name, utf8(value.bstrVal).c_str());
        else
            std::printf("%s: none (type %d)\n", name, value.vt);
        // Frees the string the variant owns, so it must follow the printing.
        VariantClear(&value);
    }
    release(node);
    return 0;
}
