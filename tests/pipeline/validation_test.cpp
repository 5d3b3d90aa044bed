// Validation through the client: the enable switches change nothing on the chip until the next
// operation that validates (here glFinish), which then writes the register of every bit that
// changed, in the chip's order, and nothing for a bit that came back to its validated value.
#include "kit/kit.h"

#include <algorithm>
#include <optional>
#include <set>

namespace {

struct Write {
    uint32_t tag;
    uint32_t value;
};

// The submitted words as register writes: tag and value pairs, hold packets, increment packets
// and masked group packets.
std::vector<Write> decode(const std::vector<uint32_t>& words)
{
    std::vector<Write> out;
    size_t i = 0;
    while (i < words.size()) {
        const uint32_t header = words[i++];
        if ((header & 0x8000u) != 0) {
            const uint32_t group = (header >> 4) & 0x7FFu;
            const uint32_t mask = header >> 16;
            for (uint32_t b = 0; b < 16 && i <= words.size(); ++b)
                if ((mask >> b) & 1u)
                    out.push_back({group * 16 + b, words[i++]});
        } else if ((header & 0x4000u) != 0) {
            const uint32_t count = (header >> 16) + 1, first = header & 0x3FFFu;
            for (uint32_t k = 0; k < count && i < words.size(); ++k)
                out.push_back({first + k, words[i++]});
        } else {
            const uint32_t count = (header >> 16) + 1, tag = header & 0x3FFFu;
            for (uint32_t k = 0; k < count && i < words.size(); ++k)
                out.push_back({tag, words[i++]});
        }
    }
    return out;
}

// Every register write submitted from the given submit on.
std::vector<Write> writesSince(size_t firstSubmit)
{
    std::vector<Write> all;
    const auto& submits = simKernelSubmits();
    for (size_t s = firstSubmit; s < submits.size(); ++s) {
        const std::vector<Write> w = decode(submits[s].words);
        all.insert(all.end(), w.begin(), w.end());
    }
    return all;
}

std::vector<Write> only(const std::vector<Write>& writes, const std::set<uint32_t>& tags)
{
    std::vector<Write> kept;
    for (const Write& w : writes)
        if (tags.count(w.tag) != 0)
            kept.push_back(w);
    return kept;
}

std::vector<uint32_t> tagsOf(const std::vector<Write>& writes)
{
    std::vector<uint32_t> tags;
    tags.reserve(writes.size());
    for (const Write& w : writes)
        tags.push_back(w.tag);
    return tags;
}

std::optional<uint32_t> last(const std::vector<Write>& writes, uint32_t tag)
{
    std::optional<uint32_t> v;
    for (const Write& w : writes)
        if (w.tag == tag)
            v = w.value;
    return v;
}

class Validation : public GLTest {
protected:
    // From here on the test looks at what the next validations send.
    size_t mark()
    {
        finish();
        return simKernelSubmits().size();
    }
};

class ValidationOn : public Validation, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override
    {
        AppSetup s;
        s.board = GetParam();
        return s;
    }
};

TEST_F(Validation, StateCallsWriteNothingUntilTheNextValidation)
{
    const size_t from = mark();
    glEnable(GL_BLEND);
    glEnable(GL_POLYGON_SMOOTH);
    // Nothing has been sent for either yet: the enable calls only rebuilt the mode word.
    EXPECT_TRUE(only(writesSince(from), {0x102, 0x101}).empty());
    finish();
    const std::vector<Write> sent = only(writesSince(from), {0x102, 0x101});
    ASSERT_EQ(tagsOf(sent), (std::vector<uint32_t>{0x102, 0x101}));
    EXPECT_EQ(sent[0].value & 1u, 1u);
    EXPECT_EQ(sent[1].value & 1u, 1u);
}

// On a K2 board without the set-up engine: the rows in table order, each with its bit.
TEST_F(Validation, ChangedBitsGoOutInTableOrderWithTheSetupWordLast)
{
    const size_t from = mark();
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_FOG);
    glDisable(GL_DITHER);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_LINE_STIPPLE);
    finish();
    const std::vector<Write> all = writesSince(from);
    // glEnable(GL_ALPHA_TEST) sends the enable copy 0x108 itself; validation sends it again
    // right before 0x100.
    const std::vector<Write> sent =
        only(all, {0x102, 0x100, 0x134, 0x103, 0xD2, 0x35, 0x131, 0x110, 0x118, 0x260});
    EXPECT_EQ(tagsOf(sent), (std::vector<uint32_t>{0x102, 0x100, 0x134, 0x103, 0xD2, 0x35, 0x131,
                                                   0x110, 0x118, 0x260}));
    const auto alpha =
        std::find_if(all.begin(), all.end(), [](const Write& w) { return w.tag == 0x100; });
    ASSERT_NE(alpha, all.begin());
    EXPECT_EQ(std::prev(alpha)->tag, 0x108u);
    // The alpha function is still GL_ALWAYS, so the enable copy says the test passes everything.
    EXPECT_EQ(std::prev(alpha)->value & 1u, 1u);
    EXPECT_EQ(last(sent, 0x102).value_or(0) & 1u, 1u);
    EXPECT_EQ(last(sent, 0x100).value_or(0) & 1u, 1u);
    EXPECT_EQ(last(sent, 0x134).value_or(0) & 1u, 1u);
    EXPECT_EQ(last(sent, 0x103).value_or(~0u) & 2u, 0u);
    EXPECT_EQ(last(sent, 0xD2).value_or(0) & 1u, 1u);
    EXPECT_EQ(last(sent, 0x35).value_or(0) & 1u, 1u);
    EXPECT_EQ(last(sent, 0x131).value_or(0) & 1u, 1u);
    // Depth and stencil tests read and write the local buffer.
    EXPECT_EQ(last(sent, 0x110).value_or(0) & (1u << 10), 1u << 10);
    EXPECT_EQ(last(sent, 0x118).value_or(0) & 1u, 1u);
    // The set-up word carries copies of the depth (bit 7) and fog (bit 4) enables.
    EXPECT_EQ(last(sent, 0x260).value_or(0) & 0x90u, 0x90u);
}

TEST_F(Validation, ABitSetBackBeforeTheNextValidationWritesNothing)
{
    const size_t from = mark();
    glDisable(GL_DITHER);
    glEnable(GL_DITHER);
    glEnable(GL_LOGIC_OP);
    glDisable(GL_LOGIC_OP);
    glEnable(GL_POLYGON_STIPPLE);
    finish();
    const std::vector<Write> sent = only(writesSince(from), {0x103, 0x105, 0x34});
    EXPECT_EQ(tagsOf(sent), (std::vector<uint32_t>{0x34}));

    // A second validation with nothing changed sends none of them again.
    const size_t again = mark();
    glFinish();
    finish();
    EXPECT_TRUE(only(writesSince(again), {0x103, 0x105, 0x34}).empty());
}

// glDrawBuffer itself runs no state change; the next one that does takes the draw buffer in.
TEST_F(Validation, DrawBufferNoneSwitchesColourWritesOff)
{
    const size_t from = mark();
    glDrawBuffer(GL_NONE);
    glEnable(GL_CULL_FACE);
    finish();
    EXPECT_EQ(last(writesSince(from), 0x157).value_or(1u) & 1u, 0u);
    const size_t back = mark();
    glDrawBuffer(GL_BACK);
    glDisable(GL_CULL_FACE);
    finish();
    EXPECT_EQ(last(writesSince(back), 0x157).value_or(0u) & 1u, 1u);
}

// Chip type 12: blending has two registers, the local read is the newer core's pair, and the
// set-up word is followed by its extra word.
class NewerCore : public Validation {
protected:
    AppSetup setup() const override { return {.board = "VESTRANE4"}; }
};

TEST_F(NewerCore, BlendAndDepthTakeTheNewerCoresRegisters)
{
    const size_t from = mark();
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    finish();
    const std::vector<Write> sent = only(
        writesSince(from), {0x5F4, 0x5F5, 0x102, 0x134, 0x6B2, 0x6B3, 0x110, 0x118, 0x260, 0x2EB});
    EXPECT_EQ(tagsOf(sent),
              (std::vector<uint32_t>{0x5F4, 0x5F5, 0x134, 0x6B2, 0x6B3, 0x118, 0x260, 0x2EB}));
    EXPECT_EQ(last(sent, 0x5F4).value_or(0) & 1u, 1u);
    EXPECT_EQ(last(sent, 0x5F5).value_or(0) & 1u, 1u);
    EXPECT_EQ(last(sent, 0x6B3).value_or(0) & 0xFFu, 3u);
    // The read control goes out complemented, with its low two bits set before that.
    EXPECT_EQ(last(sent, 0x6B2).value_or(~0u) & 0xFFu, 0xFCu);
}

// Chip types 4 and 7 send register 304 at every validation, whether or not anything changed.
TEST_P(ValidationOn, TheValueChipsSendRegister304EveryTime)
{
    const size_t from = mark();
    glEnable(GL_DEPTH_TEST);
    finish();
    const std::vector<Write> sent = writesSince(from);
    ASSERT_TRUE(last(sent, 304).has_value());
    // With the depth test on the fast-clear field of the write mode is off.
    EXPECT_EQ(*last(sent, 304) & (1u << 18), 0u);

    // A change that writes no register still validates (the re-pick request), and 304 goes out.
    const size_t again = mark();
    glEnable(GL_CULL_FACE);
    finish();
    const std::vector<Write> repick = writesSince(again);
    EXPECT_TRUE(last(repick, 304).has_value());
    EXPECT_FALSE(last(repick, 0x134).has_value());
}

INSTANTIATE_TEST_SUITE_P(ValueChips, ValidationOn, testing::Values("VESTRANE", "VESTRANE2"));

// With the board's capability bit 0 the write mask is not consulted, so the destination read
// follows blending and the logic op alone.
class DestinationRead : public Validation {
protected:
    AppSetup setup() const override { return {.current = false}; }
    void SetUp() override
    {
        Validation::SetUp();
        boardSetRecordWord(9, 1);
        context_ = createContext();
        ASSERT_NE(context_, nullptr);
        ASSERT_TRUE(wglMakeCurrent(app().dc, context_));
    }
    HGLRC context_ = nullptr;
};

TEST_F(DestinationRead, LogicOpsThatReadTheDestinationTurnItOn)
{
    const size_t from = mark();
    glLogicOp(GL_COPY_INVERTED);
    glEnable(GL_COLOR_LOGIC_OP);
    finish();
    // GL_COPY_INVERTED does not read the destination: no write of 0x150.
    EXPECT_FALSE(last(writesSince(from), 0x150).has_value());

    const size_t xorFrom = mark();
    glLogicOp(GL_XOR);
    finish();
    EXPECT_EQ(last(writesSince(xorFrom), 0x150).value_or(0) & (1u << 10), 1u << 10);

    const size_t offFrom = mark();
    glDisable(GL_COLOR_LOGIC_OP);
    finish();
    EXPECT_EQ(last(writesSince(offFrom), 0x150).value_or(~0u) & (1u << 10), 0u);
}

TEST_F(DestinationRead, BlendFactorsThatReadTheDestinationTurnItOn)
{
    glEnable(GL_BLEND);
    const size_t from = mark();
    // One and zero read nothing back; a destination factor of one does.
    EXPECT_FALSE(last(writesSince(from), 0x150).has_value());
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    finish();
    EXPECT_EQ(last(writesSince(from), 0x150).value_or(0) & (1u << 10), 1u << 10);
}

}  // namespace

namespace {

// The coprocessor's clock: the first state change picks the usual clock, and with no large
// list it is never asked for again.
class CoprocessorClock : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K2+orbex"}; }
};

TEST_F(CoprocessorClock, TheFirstStateChangeSetsTheUsualClockOnce)
{
    finish();
    const auto clockRequests = [] {
        std::vector<uint32_t> modes;
        for (const KernelRequest& r : simKernelRequests())
            if (r.command == 0x131 && r.words.size() > 7)
                modes.push_back(r.words[7]);
        return modes;
    };
    EXPECT_EQ(clockRequests(), (std::vector<uint32_t>{1}));
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    finish();
    EXPECT_EQ(clockRequests(), (std::vector<uint32_t>{1}));
}

}  // namespace

// Chip type 7 draws antialiased lines with a texture of its own, switched in by validation over
// the application's binding and switched out again when the lines end. A bind or a delete made
// while it is in acts on the application's binding, whether the next validation still wants the
// line texture or not.
class LineTextureSwitch : public Validation {
protected:
    AppSetup setup() const override { return {.board = "VESTRANE2"}; }

    // Left in the open batch: nothing validates again before the next call, whose flush draws
    // the line and so switches the line texture in.
    static void line()
    {
        glBegin(GL_LINES);
        glVertex2f(-0.5f, 0);
        glVertex2f(0.5f, 0.25f);
        glEnd();
    }
    static void triangle()
    {
        glBegin(GL_TRIANGLES);
        glVertex2f(-0.5f, -0.5f);
        glVertex2f(0.5f, -0.5f);
        glVertex2f(0, 0.5f);
        glEnd();
        finish();
    }
    static GLint bound2D()
    {
        GLint name = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return name;
    }
};

TEST_F(LineTextureSwitch, BindAndDeleteActOnTheApplicationsBinding)
{
    struct Case {
        const char* name;
        bool deleteIt;         // delete texture 5 instead of binding 7
        bool moreLinesBefore;  // antialiased lines once more before they end
    };
    for (const Case c : {Case{"bind", false, false}, Case{"bind, more lines", false, true},
                         Case{"delete", true, false}, Case{"delete, more lines", true, true}}) {
        SCOPED_TRACE(c.name);
        glBindTexture(GL_TEXTURE_2D, 5);
        glEnable(GL_LINE_SMOOTH);
        line();
        if (c.deleteIt) {
            const GLuint five = 5;
            glDeleteTextures(1, &five);
        } else {
            glBindTexture(GL_TEXTURE_2D, 7);
        }
        if (c.moreLinesBefore)
            line();
        glDisable(GL_LINE_SMOOTH);
        triangle();
        EXPECT_EQ(bound2D(), c.deleteIt ? 0 : 7);
        EXPECT_EQ(glIsTexture(5), c.deleteIt ? GL_FALSE : GL_TRUE);
        EXPECT_EQ(glGetError(), GL_NO_ERROR);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}
