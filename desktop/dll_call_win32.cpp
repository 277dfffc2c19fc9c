// CallDllFunction: the lookup of an exported function and the call itself, for the 32-bit and the 64-bit program.
#include "desktop/dll_call.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "interpreter/dll_arguments.h"

namespace {

#if defined(__i386__)

// kolvex_call_with_slots(function, slots, count), a cdecl function: copies the `count` slots onto an
// aligned stack (slot 0 at the lowest address, as pushing from the last slot to the first leaves
// them), calls the function and takes the stack pointer back from the frame pointer, which every
// callee keeps. Whatever the function removed from the stack (its stdcall arguments, more or fewer
// than it was given) or left on it (cdecl) is then forgotten. The result comes back in EAX.
extern "C" uint32_t kolvex_call_with_slots(FARPROC function, const uintptr_t* slots, uint32_t count);

asm(R"(
    .text
    .p2align 4
    .globl _kolvex_call_with_slots
    .def _kolvex_call_with_slots; .scl 2; .type 32; .endef
_kolvex_call_with_slots:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    movl 8(%ebp), %eax
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    leal 0(,%ecx,4), %edx
    subl %edx, %esp
    andl $-16, %esp
    movl %esp, %edi
    cld
    rep movsl
    call *%eax
    leal -8(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebp
    ret
)");

uint32_t CallWithSlots(FARPROC function, std::span<const uintptr_t> arguments)
{
    return kolvex_call_with_slots(function, arguments.data(), static_cast<uint32_t>(arguments.size()));
}

#elif defined(__x86_64__)

// Every argument takes one 64-bit slot and the caller cleans up, so a call with more slots than the
// function takes is a sound call of it: the function reads its own and leaves the rest.
using TSlotFunction = uintptr_t (*)(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t,
                                    uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t,
                                    uintptr_t, uintptr_t);
static_assert(kMaxDllArguments == 16, "TSlotFunction passes exactly kMaxDllArguments slots");

uint32_t CallWithSlots(FARPROC function, std::span<const uintptr_t> arguments)
{
    std::array<uintptr_t, kMaxDllArguments> s{};
    std::copy(arguments.begin(), arguments.end(), s.begin());
    const auto call = reinterpret_cast<TSlotFunction>(reinterpret_cast<void (*)()>(function));
    return static_cast<uint32_t>(
        call(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], s[12], s[13], s[14], s[15]));
}

#else
#error "DLL calls are written for 32-bit and 64-bit x86 only"
#endif

} // namespace

bool CallDllFunction(HMODULE module, const std::string& functionName, bool hasResult, int32_t& result,
                     std::span<const uintptr_t> arguments)
{
    result = 0;
    if (!module) return false;
    if (arguments.size() > kMaxDllArguments) throw std::logic_error("more DLL call arguments than slots");
    const FARPROC function = ::GetProcAddress(module, functionName.c_str());
    if (!function) return false;
    const uint32_t value = CallWithSlots(function, arguments);
    if (hasResult) result = static_cast<int32_t>(value);
    return true;
}
