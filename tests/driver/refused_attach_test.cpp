// A make-current whose attach the kernel refuses leaves the thread on the null context: an
// application that keeps calling through a table it was handed earlier reaches no context, and
// nothing reaches the kernel.
#include <algorithm>
#include <type_traits>

#include "client/drv.h"
#include "gl/proc_table.h"
#include "kit/kit.h"
#include "platform/win32_kernel.h"

namespace {

// What every pointer argument points at: zeros, enough for any vector, array or image the calls
// could read, and a place where a query that wrongly answers would leave its trace.
alignas(16) unsigned char argumentBlock[1 << 16];

template <typename T>
T zeroArgument()
{
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(argumentBlock);
    else
        return T{};
}

// Calls the entry point with every number zero and every pointer at the zeroed block.
template <typename R, typename... A>
void callWithZeros(R(STDCALL* entry)(A...))
{
    entry(zeroArgument<A>()...);
}

void callEveryEntry(const ClientProcTable* table)
{
#define QUIRNDAL_CALL_ENTRY(ret, name, params, args)                                               \
    callWithZeros(static_cast<ret(STDCALL*) params>(table->entries.name));
    QUIRNDAL_GL_COMMANDS(QUIRNDAL_CALL_ENTRY)
#undef QUIRNDAL_CALL_ENTRY
}

TEST_F(MachineTest, AfterARefusedAttachEveryEntryOfAnEarlierTableDoesNothing)
{
    start({.current = false});
    const DrvExports& drv = simDrv();
    const DriverContextHandle first = drv.createContext(app().dc);
    const DriverContextHandle second = drv.createContext(app().dc);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    const ClientProcTable* table = drv.setContext(app().dc, first, nullptr);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->entryCount, 336u);

    simRefuseCommand(0x70);
    SetLastError(0);
    EXPECT_EQ(drv.setContext(app().dc, second, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), 0xE0A1A112u);
    simClearKernelLogs();

    callEveryEntry(table);
    EXPECT_EQ(table->entries.glGetString(GL_VENDOR), nullptr);
    EXPECT_EQ(table->entries.glGetError(), 0u);
    EXPECT_TRUE(simKernelRequests().empty());
    EXPECT_TRUE(simKernelSubmits().empty());
    // The queries wrote nothing.
    EXPECT_TRUE(std::all_of(std::begin(argumentBlock), std::end(argumentBlock),
                            [](unsigned char b) { return b == 0; }));

    simRefuseCommand(0x70, false);
    EXPECT_TRUE(drv.deleteContext(second));
    EXPECT_TRUE(drv.deleteContext(first));
}

}  // namespace
