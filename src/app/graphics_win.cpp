#include "graphics.h"

#include <QGuiApplication>

#include <windows.h>
// d3d11.h needs windows.h first.
#include <d3d11.h>

namespace Graphics {

Environment currentEnvironment()
{
    Environment environment;
    environment.windows = true;
    // Wine's ntdll exports its version; Windows' never does.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    environment.wine = ntdll && GetProcAddress(ntdll, "wine_get_version");
    environment.offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    return environment;
}

// A hardware device at feature level 11.0 or below, as Qt's Direct3D 11 backend asks for; where
// that fails (no driver, a remote session without one) the scene graph would not start either.
bool startsDirect3D11()
{
    ID3D11Device *device = nullptr;
    ID3D11DeviceContext *context = nullptr;
    const HRESULT result = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0,
                                             D3D11_SDK_VERSION, &device, nullptr, &context);
    if (context)
        context->Release();
    if (device)
        device->Release();
    return SUCCEEDED(result);
}

} // namespace Graphics
