// The table the driver hands out at make-current, as the client library reads it: a count word,
// then one entry point per slot.
#include <cstring>
#include <set>
#include <vector>

#include "kit/kit.h"

namespace {

std::vector<void*> slotsOf(const ClientProcTable* table)
{
    std::vector<void*> slots(fullEntryCount);
    const auto* bytes = reinterpret_cast<const unsigned char*>(table) + alignof(void*);
    std::memcpy(slots.data(), bytes, slots.size() * sizeof(void*));
    return slots;
}

TEST_F(GLTest, MakeCurrentHandsOutAFullTableOfEntryPoints)
{
    const ClientProcTable* table = simClientTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->entryCount, 336u);
    const std::vector<void*> slots = slotsOf(table);
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        EXPECT_NE(slots[slot], nullptr) << "slot " << slot;
    }
    // The slots are in the published order, so the first and the last name the same procedures
    // as the typed fields.
    EXPECT_EQ(slots[0], reinterpret_cast<void*>(table->entries.glNewList.procedure));
    EXPECT_EQ(slots[335], reinterpret_cast<void*>(table->entries.glPushClientAttrib.procedure));
}

struct CountCase {
    const char* name;
    SimPlatform platform;
    bool polygonOffsetExport;
    GLuint entries;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class EntryCount : public MachineTest, public testing::WithParamInterface<CountCase> {};

// GL 1.0-era client libraries take 306 entries: Windows NT up to build 1057, and Windows 95/98
// when the client library has no glPolygonOffset at make-current. Windows NT does not probe the
// library. The library exports it while the driver loads, since on Windows 95/98 the driver does
// not start beside a GL 1.0 client library.
TEST_P(EntryCount, FollowsThePlatformAndTheClientLibrary)
{
    const CountCase& c = GetParam();
    start({.platform = c.platform, .current = false});
    simClientExportPolygonOffset(c.polygonOffsetExport);
    const HGLRC context = createContext();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
    ASSERT_NE(simClientTable(), nullptr);
    EXPECT_EQ(simClientTable()->entryCount, c.entries);
    EXPECT_EQ(simClientEntryCount(), c.entries);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, EntryCount,
    testing::Values(CountCase{"Nt1057", SimPlatform::Nt1057, true, 306},
                    CountCase{"Nt1381", SimPlatform::Nt1381, true, 336},
                    CountCase{"Nt1381WithoutPolygonOffset", SimPlatform::Nt1381, false, 336},
                    CountCase{"Win95", SimPlatform::Win95, true, 336},
                    CountCase{"Win95WithoutPolygonOffset", SimPlatform::Win95, false, 306},
                    CountCase{"Win98WithoutPolygonOffset", SimPlatform::Win98, false, 306}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// Every slot of the four tables leads to a procedure of its own, so that a stand-in shared by
// several slots shows as a repeat. A compile-table slot either is the immediate table's own
// procedure (a command that runs at once while a list is compiled) or a recorder that no other
// slot of either table uses.
class EveryTable : public MachineTest, public testing::WithParamInterface<const char*> {};

TEST_P(EveryTable, EachSlotHasAProcedureOfItsOwn)
{
    start({.board = GetParam()});
    const std::vector<void*> immediate = slotsOf(simClientTable());
    glNewList(1, GL_COMPILE);
    const std::vector<void*> compile = slotsOf(simClientTable());
    glEndList();
    ASSERT_NE(compile, immediate);

    std::set<void*> procedures(immediate.begin(), immediate.end());
    EXPECT_EQ(procedures.size(), immediate.size());
    size_t recorders = 0;
    for (size_t slot = 0; slot < compile.size(); ++slot) {
        if (compile[slot] == immediate[slot])
            continue;
        ++recorders;
        EXPECT_TRUE(procedures.insert(compile[slot]).second) << "slot " << slot;
    }
    EXPECT_GT(recorders, 0u);
}

INSTANTIATE_TEST_SUITE_P(Roads, EveryTable, testing::Values("K2+setup", "K2+orbex"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param[3] == 'o' ? "Coprocessor" : "Host");
                         });

}  // namespace
