// The four GL strings as an application reads them, per board, platform and option.
#include <string>

#include "kit/kit.h"
#include "os/windows.h"

namespace {

// A null result becomes the text "(null)", since building a std::string from a null pointer is
// undefined; a string the driver refuses then shows up as an ordinary mismatch. The result is a
// copy, so a test can go on using it after it makes another context current.
std::string glString(GLenum name)
{
    // GL hands out unsigned bytes, hence the cast before std::string can take them.
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "(null)";
}

// One row of the renderer table. The board text picks the simulated board and is also the sole
// input to the test's name, so a board may stand in the table once: GoogleTest refuses two tests
// of a suite with the same name.
struct RendererCase {
    const char* board;
    const char* renderer;
};

// GoogleTest finds this by argument lookup and uses it in failure messages; without it the case
// would print as the raw bytes of two pointers.
void PrintTo(const RendererCase& c, std::ostream* os) { *os << c.board; }

// MachineTest already brings the GoogleTest fixture, so the parameter comes through
// WithParamInterface; TestWithParam would add a second testing::Test base.
class Renderer : public MachineTest, public testing::WithParamInterface<RendererCase> {};

TEST_P(Renderer, NamesTheChipAndWhatIsInFrontOfIt)
{
    // Nothing but the board is set, and start leaves a current context unless told otherwise, so
    // the string can be read straight away.
    start({.board = GetParam().board});
    EXPECT_EQ(glString(GL_RENDERER), GetParam().renderer);
}

// A "+setup" board adds " + ZIRCA Vindo" and a "+orbex" board " + ZIRCA Orbex"; the exception is
// VESTRANE2+orbex, which stays plain VESTRANE2. VESTRANE-alt and VESTRANE2/9 read like their base
// boards. The board texts hold '+', '-' and '/', which GoogleTest does not take in a test name, so
// they go through testNameOf.
INSTANTIATE_TEST_SUITE_P(
    Boards, Renderer,
    testing::Values(
        RendererCase{"K1", "ZIRCA K1"}, RendererCase{"K1+setup", "ZIRCA K1 + ZIRCA Vindo"},
        RendererCase{"K1+orbex", "ZIRCA K1 + ZIRCA Orbex"}, RendererCase{"K2", "ZIRCA K2"},
        RendererCase{"K2+setup", "ZIRCA K2 + ZIRCA Vindo"},
        RendererCase{"K2+orbex", "ZIRCA K2 + ZIRCA Orbex"}, RendererCase{"VESTRANE", "VESTRANE"},
        RendererCase{"VESTRANE+setup", "VESTRANE + ZIRCA Vindo"},
        RendererCase{"VESTRANE+orbex", "VESTRANE + ZIRCA Orbex"},
        RendererCase{"VESTRANE-alt", "VESTRANE"}, RendererCase{"K3", "ZIRCA K3"},
        RendererCase{"K3+orbex", "ZIRCA K3 + ZIRCA Orbex"}, RendererCase{"VESTRANE2", "VESTRANE2"},
        RendererCase{"VESTRANE2+orbex", "VESTRANE2"}, RendererCase{"VESTRANE2/9", "VESTRANE2"},
        RendererCase{"VESTRANE3", "VESTRANE3"}, RendererCase{"K4", "ZIRCA K4"},
        RendererCase{"K4+orbex", "ZIRCA K4 + ZIRCA Orbex"}, RendererCase{"VESTRANE4", "VESTRANE4"},
        RendererCase{"VESTRANE4+orbex", "VESTRANE4 + ZIRCA Orbex"}, RendererCase{"K5", "ZIRCA K5"},
        RendererCase{"K5+orbex", "ZIRCA K5 + ZIRCA Orbex"}),
    [](const testing::TestParamInfo<RendererCase>& info) { return testNameOf(info.param.board); });

// The board decides on chip type 10: another maker's board stays a VESTRANE3 with the
// coprocessor too.
TEST_F(MachineTest, AnotherMakersSharedCoreBoardIsVestrane3EvenWithTheCoprocessor)
{
    // No context is made current here, because the strings are built at a context's first
    // make-current and the board word has to be changed before that.
    start({.board = "VESTRANE3", .current = false});
    // Adds bit 0x20, the coprocessor flag, and keeps the other bits of the word. It must come
    // before createContext, which reads the board flags.
    boardSetRecordWord(16, boardRecordWord(16) | 0x20);
    HGLRC context = createContext();
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
    // The board has the flag, yet no " + ZIRCA Orbex" follows the name and it does not turn into a
    // K3.
    EXPECT_EQ(glString(GL_RENDERER), "VESTRANE3");
}

// The version is compared as a whole, so a change of the last number on any platform fails too.
struct VersionCase {
    SimPlatform platform;
    const char* version;
};

class Version : public MachineTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(Version, IsOneOneExceptOnOldNt)
{
    // The board is left at the default of start; the platform is the one thing that differs
    // between the cases.
    start({.platform = GetParam().platform});
    EXPECT_EQ(glString(GL_VERSION), GetParam().version);
    // The vendor is the same on each platform of the table, the old NT included.
    EXPECT_EQ(glString(GL_VENDOR), "Quorix");
}

// Without a name generator the tests are numbered by position, from 0 for Nt1057 to 3 for Win98,
// so moving a row renames tests.
INSTANTIATE_TEST_SUITE_P(Platforms, Version,
                         testing::Values(VersionCase{SimPlatform::Nt1057, "1.0.26"},
                                         VersionCase{SimPlatform::Nt1381, "1.1.26"},
                                         VersionCase{SimPlatform::Win95, "1.1.26"},
                                         VersionCase{SimPlatform::Win98, "1.1.26"}));

// Board and platform together make a case: VESTRANE4 stands in the table twice, for Windows 98 and
// for NT, with different lists.
struct ExtensionCase {
    const char* board;
    SimPlatform platform;
    const char* extensions;
};

// Prints the platform family, not the release, so a case on Nt1057 and one on Nt1381 both read "on
// Windows NT".
void PrintTo(const ExtensionCase& c, std::ostream* os)
{
    *os << c.board << (simIsWin9x(c.platform) ? " on Windows 95/98" : " on Windows NT");
}

class Extensions : public MachineTest, public testing::WithParamInterface<ExtensionCase> {};

TEST_P(Extensions, ListWhatTheBoardAndPlatformServe)
{
    start({.board = GetParam().board, .platform = GetParam().platform});
    // The whole string is compared, so the order of the names and the number of blanks between
    // them count as much as the names.
    EXPECT_EQ(glString(GL_EXTENSIONS), GetParam().extensions);
}

constexpr const char* otherBase =
    "GL_EXT_vertex_array GL_EXT_bgra GL_EXT_paletted_texture GL_EXT_texture_object "
    "GL_EXT_polygon_offset GL_WIN_swap_hint GL_EXT_shared_texture_palette";

// The rows differ by platform and by board. GL_KTX_buffer_region and
// GL_Autodesk_valid_back_buffer_hint stand in the NT rows and are missing from the Windows 95 and
// 98 rows. With the coprocessor, VESTRANE4 loses both multitexture names and
// GL_Autodesk_facet_normal but keeps the edge clamp and env add names. K2 gains
// GL_Autodesk_facet_normal with its set-up engine.
INSTANTIATE_TEST_SUITE_P(
    Boards, Extensions,
    testing::Values(
        // Chip type 1 lists the driver-state extension and no paletted textures.
        ExtensionCase{"K1", SimPlatform::Nt1381,
                      "GL_EXT_vertex_array GL_EXT_bgra GL_EXT_texture_object "
                      "GL_QuoRix_Driver_State GL_EXT_polygon_offset GL_WIN_swap_hint "
                      "GL_KTX_buffer_region GL_Autodesk_valid_back_buffer_hint"},
        // The maker's device 9 keeps its two blanks after GL_EXT_bgra.
        ExtensionCase{"VESTRANE2/9", SimPlatform::Nt1381,
                      "GL_EXT_vertex_array GL_EXT_bgra  GL_EXT_texture_object "
                      "GL_QuoRix_Driver_State GL_EXT_polygon_offset GL_WIN_swap_hint "
                      "GL_KTX_buffer_region GL_Autodesk_valid_back_buffer_hint "
                      "GL_Autodesk_facet_normal"},
        ExtensionCase{"K2", SimPlatform::Nt1381,
                      "GL_EXT_vertex_array GL_EXT_bgra GL_EXT_paletted_texture "
                      "GL_EXT_texture_object GL_EXT_polygon_offset GL_WIN_swap_hint "
                      "GL_EXT_shared_texture_palette GL_KTX_buffer_region "
                      "GL_Autodesk_valid_back_buffer_hint"},
        ExtensionCase{"K2+setup", SimPlatform::Win95,
                      "GL_EXT_vertex_array GL_EXT_bgra GL_EXT_paletted_texture "
                      "GL_EXT_texture_object GL_EXT_polygon_offset GL_WIN_swap_hint "
                      "GL_EXT_shared_texture_palette GL_Autodesk_facet_normal"},
        // Chip type 12 without the coprocessor has both multitexture families.
        ExtensionCase{"VESTRANE4", SimPlatform::Win98,
                      "GL_EXT_vertex_array GL_EXT_bgra GL_EXT_paletted_texture "
                      "GL_EXT_texture_object GL_EXT_polygon_offset GL_WIN_swap_hint "
                      "GL_EXT_shared_texture_palette GL_ARB_multitexture GL_SGIS_multitexture "
                      "GL_EXT_texture_edge_clamp GL_EXT_texture_env_add "
                      "GL_Autodesk_facet_normal"},
        ExtensionCase{"VESTRANE4+orbex", SimPlatform::Nt1381,
                      "GL_EXT_vertex_array GL_EXT_bgra GL_EXT_paletted_texture "
                      "GL_EXT_texture_object GL_EXT_polygon_offset GL_WIN_swap_hint "
                      "GL_EXT_shared_texture_palette GL_EXT_texture_edge_clamp "
                      "GL_EXT_texture_env_add GL_KTX_buffer_region "
                      "GL_Autodesk_valid_back_buffer_hint"},
        ExtensionCase{"VESTRANE4", SimPlatform::Nt1381,
                      "GL_EXT_vertex_array GL_EXT_bgra GL_EXT_paletted_texture "
                      "GL_EXT_texture_object GL_EXT_polygon_offset GL_WIN_swap_hint "
                      "GL_EXT_shared_texture_palette GL_ARB_multitexture GL_SGIS_multitexture "
                      "GL_EXT_texture_edge_clamp GL_EXT_texture_env_add GL_KTX_buffer_region "
                      "GL_Autodesk_valid_back_buffer_hint GL_Autodesk_facet_normal"},
        ExtensionCase{"K4", SimPlatform::Nt1057,
                      "GL_EXT_vertex_array GL_EXT_bgra GL_EXT_paletted_texture "
                      "GL_EXT_texture_object GL_EXT_polygon_offset GL_WIN_swap_hint "
                      "GL_EXT_shared_texture_palette GL_ARB_multitexture GL_SGIS_multitexture "
                      "GL_EXT_texture_edge_clamp GL_EXT_texture_env_add GL_KTX_buffer_region "
                      "GL_Autodesk_valid_back_buffer_hint GL_Autodesk_facet_normal"},
        // Chip type 13 has two texture units but lists no multitexture.
        ExtensionCase{"K5", SimPlatform::Nt1381,
                      "GL_EXT_vertex_array GL_EXT_bgra GL_EXT_paletted_texture "
                      "GL_EXT_texture_object GL_EXT_polygon_offset GL_WIN_swap_hint "
                      "GL_EXT_shared_texture_palette GL_KTX_buffer_region "
                      "GL_Autodesk_valid_back_buffer_hint GL_Autodesk_facet_normal"}));

// ---- Options as the system holds them -----------------------------------------------------------

class OptionKey : public MachineTest, public testing::WithParamInterface<SimPlatform> {};

// The value lies under the platform's own key: the service key on Windows NT, the key that the
// display driver names on Windows 95/98.
TEST_P(OptionKey, IsReadOnEveryPlatform)
{
    start({.board = "K2+setup", .platform = GetParam(), .options = {{"OpenGL.DisableVindo", 1}}});
    // The same board without the option reads "ZIRCA K2 + ZIRCA Vindo", so the missing suffix
    // proves that the value was found and obeyed.
    EXPECT_EQ(glString(GL_RENDERER), "ZIRCA K2");
}

// Both platforms here are Windows NT; the Windows 95 key has its own test next.
INSTANTIATE_TEST_SUITE_P(Platforms, OptionKey,
                         testing::Values(SimPlatform::Nt1057, SimPlatform::Nt1381));

TEST_F(MachineTest, Win9xKeyFallsBackToTheMakersNameWhenTheDisplayDriverGivesNone)
{
    start({.board = "K2+setup",
           .platform = SimPlatform::Win95,
           .current = false,
           .machine = [](MachineConfig& m) {
               // The value is written under the fallback key by its full path instead of through
               // the options list, so the test depends on the driver looking in exactly that
               // place.
               m.setDword("SOFTWARE\\Quorix\\DirectX", "OpenGL.DisableVindo", 1);
           }});
    // The refusal has to be in force before createContext, which is where the options are read.
    simRefuseRegistryKeyName();  // the key is built again at every creation
    HGLRC context = createContext();
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
    EXPECT_EQ(glString(GL_RENDERER), "ZIRCA K2");
}

// A text for the environment switch and the renderer that shows whether it took effect.
struct SwitchCase {
    const char* text;
    const char* renderer;
};

class SimulatorSwitch : public MachineTest, public testing::WithParamInterface<SwitchCase> {};

// Only the exact texts switch on: a board without the engine flag then runs the set-up engine.
TEST_P(SimulatorSwitch, NeedsTheExactText)
{
    start({.board = "K2", .environment = {{"USE_TARVOS_SIM", GetParam().text}}});
    EXPECT_EQ(glString(GL_RENDERER), GetParam().renderer);
}

// "True" shows that the comparison is not simply blind to case, and "1" that a number does not
// count as on.
INSTANTIATE_TEST_SUITE_P(Texts, SimulatorSwitch,
                         testing::Values(SwitchCase{"TRUE", "ZIRCA K2 + ZIRCA Vindo"},
                                         SwitchCase{"true", "ZIRCA K2 + ZIRCA Vindo"},
                                         SwitchCase{"True", "ZIRCA K2"},
                                         SwitchCase{"1", "ZIRCA K2"}));

// A stored zero differs from a missing value: it takes the coprocessor away from a board that has
// one. The name then falls back to the set-up engine and not to the bare "ZIRCA K2".
TEST_F(MachineTest, CoprocessorSwitchedOffByValueRunsTheSetupEngine)
{
    start({.board = "K2+orbex", .options = {{"OpenGL.OrbexPresent", 0}}});
    EXPECT_EQ(glString(GL_RENDERER), "ZIRCA K2 + ZIRCA Vindo");
}

// The strings are built once: a creation that reads other words afterwards leaves the strings
// of a context that was already made current.
TEST_F(MachineTest, StringsKeepWhatTheirFirstMakeCurrentSaw)
{
    // This context is made current while the board has no coprocessor flag, which fixes its
    // strings.
    start({.board = "K2+setup"});
    boardSetRecordWord(16, boardRecordWord(16) | 0x20);  // the next creation finds a coprocessor
    HGLRC other = createContext();
    ASSERT_TRUE(wglMakeCurrent(app().dc, other));
    EXPECT_EQ(glString(GL_RENDERER), "ZIRCA K2 + ZIRCA Orbex");
    // Back to the first context: the board word still has the coprocessor flag, but this context's
    // strings were built before it was set.
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    EXPECT_EQ(glString(GL_RENDERER), "ZIRCA K2 + ZIRCA Vindo");
}

TEST_F(MachineTest, UnknownStringNameGivesNull)
{
    start();
    // GL_DEPTH_TEST is a real GL name but not that of a string. The call bypasses glString, which
    // would turn the null into text.
    EXPECT_EQ(glGetString(GL_DEPTH_TEST), nullptr);
}

// ---- Applications that get other strings -------------------------------------------------------

struct TitledApplication {
    // What the driver can recognise a program by, its file name and window title, together with
    // the board, since the same program gets different strings on different boards.
    const char* board;
    const char* executable;
    const char* title;
};

App startTitled(const TitledApplication& a)
{
    // The callback captures the case by value, so it does not depend on the caller's temporary;
    // the pointers inside refer to string literals, which live as long as the program.
    return start({.board = a.board, .machine = [a](MachineConfig& m) {
                      // The executable gets a folder in front, as in C:\GAMES\HL.EXE, so the
                      // driver has to match the file name within a full path.
                      m.modulePath = std::string("C:\\GAMES\\") + a.executable;
                      // The title goes to the first window; at() throws if the configuration has
                      // none.
                      m.windows.at(0).title = a.title;
                  }});
}

TEST_F(MachineTest, QuakeSeesVestrane3UnderAnotherName)
{
    // The file name is in lower case here and in capitals in AChangedStringStays, and both are
    // recognised.
    startTitled({"VESTRANE3", "quake3.exe", "Quake III Arena"});
    // The S of VESTRANE3 becomes the digit 5, and the length stays the same.
    EXPECT_EQ(glString(GL_RENDERER), "VE5TRANE3");
    EXPECT_EQ(glString(GL_VENDOR), "Quorix");
}

TEST_F(MachineTest, QuakeOnAnotherBoardKeepsTheRenderer)
{
    // The program and title match as before; the board alone keeps the string from changing.
    startTitled({"K4", "QUAKE3.EXE", "Quake III Arena"});
    EXPECT_EQ(glString(GL_RENDERER), "ZIRCA K4");
}

TEST_F(MachineTest, HalfLifeSeesTheVendorWithACapitalR)
{
    startTitled({"K2", "HL.EXE", "Half-Life"});
    // One letter differs from the usual "Quorix", so the comparison has to stay case-sensitive.
    EXPECT_EQ(glString(GL_VENDOR), "QuoRix");
}

TEST_F(MachineTest, HalfLifeOnChipTypeSevenKeepsTheVendor)
{
    startTitled({"VESTRANE2", "HL.EXE", "Half-Life"});
    EXPECT_EQ(glString(GL_VENDOR), "Quorix");
}

TEST_F(MachineTest, FreskSeesTheFirst250CharactersOfTheExtensions)
{
    startTitled({"K4", "FRESK.EXE", "Fresk viewer"});
    const std::string full =
        "GL_EXT_vertex_array GL_EXT_bgra GL_EXT_paletted_texture GL_EXT_texture_object "
        "GL_EXT_polygon_offset GL_WIN_swap_hint GL_EXT_shared_texture_palette GL_ARB_multitexture "
        "GL_SGIS_multitexture GL_EXT_texture_edge_clamp GL_EXT_texture_env_add "
        "GL_KTX_buffer_region GL_Autodesk_valid_back_buffer_hint GL_Autodesk_facet_normal";
    // If the list had 250 characters or fewer, substr would return it whole and the test would
    // pass without any cut. It has 317.
    ASSERT_GT(full.size(), 250u);
    // The cut falls inside a name: 237 characters come before GL_KTX_buffer_region, so the string
    // ends in "GL_KTX_buffer".
    EXPECT_EQ(glString(GL_EXTENSIONS), full.substr(0, 250));
}

// The title is looked at only for the listed executables.
TEST_F(MachineTest, OtherApplicationsGetTheStringsAsBuilt)
{
    // Board and title are those of the Quake test; the file name is what differs.
    startTitled({"VESTRANE3", "VIEWER.EXE", "Quake III Arena"});
    EXPECT_EQ(glString(GL_RENDERER), "VESTRANE3");
}

// A change stays in the context even when the title no longer matches.
TEST_F(MachineTest, AChangedStringStays)
{
    startTitled({"VESTRANE3", "QUAKE2.EXE", "Quake II"});
    // Shows that the change is in place before the title is taken away; without this read the last
    // check could not tell a kept change from a late one.
    EXPECT_EQ(glString(GL_RENDERER), "VE5TRANE3");
    simSetWindowTitle(app().window, "Another title");
    EXPECT_EQ(glString(GL_RENDERER), "VE5TRANE3");
}

}  // namespace
