// The model's geometry coprocessor, fed the words of the coprocessor's command stream directly:
// vertices and attributes transformed by the matrices and the viewport it was sent, assembled,
// shaded, lit, clipped and rasterised, with pixels worked out by hand.
#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <vector>

#include "driver_stand_in.h"
#include "hw/escape_packets.h"

namespace {

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

using Words = std::vector<uint32_t>;

constexpr uint32_t Triangles = 0x50016103, Quads = 0x80016103, Polygon = 0xA0016103;

Words matrix(uint32_t slotHeader, const float m[16])
{
    Words w{slotHeader};
    for (int i = 0; i < 16; ++i)
        w.push_back(bits(m[i]));
    return w;
}

const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A 64 x 64 window whose origin lies at 8192, as the driver places it: the viewport maps
// x and y from -1 .. 1 onto 0 .. 64 and z onto 0 .. 1.
Words startState()
{
    Words w = {656, bits(-8192.0f), 657, bits(-8192.0f), 343, 1};
    for (uint32_t slot : {0xFFFF8320u, 0xFFFF8330u, 0xFFFF8350u}) {
        Words m = matrix(slot, identity);
        w.insert(w.end(), m.begin(), m.end());
    }
    Words normal = {0x01FF8340, bits(1), 0, 0, 0, bits(1), 0, 0, 0, bits(1)};
    w.insert(w.end(), normal.begin(), normal.end());
    Words viewport = {0x003F8370, bits(32),      bits(32),  bits(0.5f),
                      bits(8224), bits(8224.0f), bits(0.5f)};
    w.insert(w.end(), viewport.begin(), viewport.end());
    return w;
}

// Window pixel coordinates as the normalised ones that the identity matrices and the viewport
// take back to them.
float ndc(float pixel) { return pixel / 32.0f - 1.0f; }

Words vertex2(float x, float y) { return {0x30008300, bits(ndc(y)), bits(ndc(x))}; }
Words vertex3(float x, float y, float z)
{
    return {0x58008300, bits(z), bits(ndc(y)), bits(ndc(x))};
}
Words colour3(float r, float g, float b) { return {0x00708300, bits(b), bits(g), bits(r)}; }

class CoprocessorModel : public testing::Test {
protected:
    void SetUp() override
    {
        reportedFaults().clear();
        previous = simSetFailureHandler(collectFault);
        ASSERT_TRUE(simSelectBoard("K3+orbex"));
        boardSetSurfaceSize(64, 64);
        attached = attachAndMap();
        board = simKernelBoardContext(attached.handle());
        ASSERT_NE(board, nullptr);
        boardSetClip(board, 0, 0, 64, 64);
        boardSetDrawBuffer(board, 1);
        run(startState());
    }
    void TearDown() override
    {
        simKernelReset();
        simSetFailureHandler(previous);
        EXPECT_TRUE(reportedFaults().empty()) << reportedFaults().front();
    }
    void run(Words words)
    {
        const uint16_t runs[1] = {static_cast<uint16_t>(words.size())};
        boardRunSubBuffer(board, words.data(), static_cast<uint32_t>(words.size()), 888, runs, 1);
    }
    static void add(Words& to, const Words& more) { to.insert(to.end(), more.begin(), more.end()); }
    static BoardColor at(int x, int y) { return boardPixel(BoardBuffer::Front, x, y); }

    // Submits the words through the feedback (0x12d) or selection (0x12c) submit and returns
    // what the coprocessor wrote into a buffer of `room` words, with the full flag.
    Words collect(uint32_t command, const Words& words, uint32_t room, bool* full = nullptr)
    {
        const uint32_t at = attached.firstWordOf(0);
        std::copy(words.begin(), words.end(), attached.memory + at);
        attached.describe(0, static_cast<uint32_t>(words.size()), 888, {});
        Words buffer(room + 4, 0xDEADBEEF);
        OrbexSubmitReply reply{};
        EXPECT_GT(escape(command, attached.handle(), {addressToWord(buffer.data()), room}, &reply,
                         sizeof reply),
                  0);
        EXPECT_EQ(buffer[room], 0xDEADBEEF) << "written past the room given";
        if (full)
            *full = reply.bufferFull != 0;
        buffer.resize(std::min(reply.wordsReturned, room));
        return buffer;
    }
    // The 48-word block that escape 0x12e writes after the DMA header.
    Words block(uint32_t which)
    {
        EXPECT_GT(escape(0x12e, attached.handle(), {which}), 0);
        return Words(attached.memory + 8, attached.memory + 8 + 48);
    }

    Attached attached;
    BoardContext* board = nullptr;
    SimFailureHandler previous = nullptr;
};

MATCHER_P4(Near, r, g, b, tolerance, "")
{
    return std::abs(arg.r - r) <= tolerance && std::abs(arg.g - g) <= tolerance &&
           std::abs(arg.b - b) <= tolerance;
}

TEST_F(CoprocessorModel, FlatTriangleCoversItsInteriorWithTheLastVertexColour)
{
    Words w = {674, 1u << 21 | 1u << 8 | 2u << 4 | 2u << 6, 690, Triangles};
    add(w, colour3(0, 1, 0));
    add(w, vertex2(8, 8));
    add(w, colour3(0, 0, 1));
    add(w, vertex2(56, 8));
    add(w, colour3(1, 0, 0));
    add(w, vertex2(8, 56));
    add(w, {691, 0});
    run(w);
    // Inside: pixel centres with x + y below 64; the third vertex's red everywhere.
    for (auto [x, y] : {std::pair{9, 9}, {30, 30}, {53, 9}, {9, 53}, {20, 40}})
        EXPECT_THAT(at(x, y), Near(255, 0, 0, 0)) << x << ", " << y;
    // Outside: beyond the long edge, left of x = 8 and below y = 8.
    for (auto [x, y] : {std::pair{33, 33}, {7, 20}, {20, 7}, {60, 60}})
        EXPECT_THAT(at(x, y), Near(0, 0, 0, 0)) << x << ", " << y;
}

TEST_F(CoprocessorModel, SmoothTriangleInterpolatesTheVertexColours)
{
    Words w = {674, 1u << 8 | 2u << 4 | 2u << 6, 690, Triangles};
    add(w, colour3(1, 0, 0));
    add(w, vertex2(8, 8));
    add(w, colour3(0, 1, 0));
    add(w, vertex2(56, 8));
    add(w, colour3(0, 0, 1));
    add(w, vertex2(8, 56));
    add(w, {691, 0});
    run(w);
    // At the centre (20.5, 20.5) the weights of the second and third vertices are 12.5 / 48
    // each and the first has the rest: (0.479, 0.260, 0.260).
    EXPECT_THAT(at(20, 20), Near(122, 66, 66, 2));
    // At (44.5, 8.5): 36.5 / 48 of green, 0.5 / 48 of blue, 11 / 48 of red.
    EXPECT_THAT(at(44, 8), Near(58, 194, 3, 2));
}

TEST_F(CoprocessorModel, TheFarPlaneCutsAPolygonThatCrossesIt)
{
    // z runs from -0.5 at x = 8 to 1.5 at x = 56 and passes the far plane at x = 44.
    Words w = {674, 1u << 8 | 2u << 4 | 2u << 6, 690, Quads};
    add(w, colour3(1, 1, 0));
    add(w, vertex3(8, 8, -0.5f));
    add(w, vertex3(56, 8, 1.5f));
    add(w, vertex3(56, 56, 1.5f));
    add(w, vertex3(8, 56, -0.5f));
    add(w, {691, 0});
    run(w);
    for (int y : {9, 30, 54}) {
        EXPECT_THAT(at(9, y), Near(255, 255, 0, 0));
        EXPECT_THAT(at(43, y), Near(255, 255, 0, 0));
        EXPECT_THAT(at(44, y), Near(0, 0, 0, 0));
        EXPECT_THAT(at(54, y), Near(0, 0, 0, 0));
    }
}

// Lighting on with one directional light from +z (white diffuse and specular, no ambient), a
// model ambient of 0.2, and the materials, sent as the driver's light and material packets.
Words lightAndMaterial()
{
    Words w = {673, 7, 676, 1, 678, 1, 928, 1, 0x001443A1};
    // Ambient, diffuse, specular, position, half vector.
    for (float f : {0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f})
        w.push_back(bits(f));
    w.push_back(0);                        // spot exponent code
    for (float f : {-1.f, 1.f, 0.f, 0.f})  // cos(cutoff), attenuation
        w.push_back(bits(f));
    const Words rest = {
        0x00024500, bits(0.2f), bits(0.2f), bits(0.2f),
        // Front: ambient 0, diffuse (0.5, 0.25, 1, 1), specular 0.5, emission (0.1, 0, 0),
        // shininess 16 (code 256).
        0x3FFF8510, 0, 0, 0, bits(0.5f), bits(0.25f), bits(1), bits(1), bits(0.5f), bits(0.5f),
        bits(0.5f), bits(0.1f), 0, 0, 256,
        // Back: diffuse green only.
        0x3FFF8520, 0, 0, 0, 0, bits(1), 0, bits(1), 0, 0, 0, 0, 0, 0, 0};
    w.insert(w.end(), rest.begin(), rest.end());
    return w;
}

Words normal3(float x, float y, float z) { return {0x00078300, bits(z), bits(y), bits(x)}; }

TEST_F(CoprocessorModel, LitTriangleTakesEmissionDiffuseAndSpecular)
{
    Words w = lightAndMaterial();
    add(w, {674, 1u << 8 | 2u << 4 | 2u << 6, 690, Triangles});
    add(w, normal3(0, 0.6f, 0.8f));
    add(w, vertex2(8, 8));
    add(w, vertex2(56, 8));
    add(w, vertex2(8, 56));
    add(w, {691, 0});
    run(w);
    // n.L = 0.8 and n.h = 0.8: emission (0.1, 0, 0) + 0.8 diffuse + 0.8^16 x 0.5 specular
    // = (0.5141, 0.2141, 0.8141); the ambient material is 0.
    EXPECT_THAT(at(20, 20), Near(131, 55, 208, 1));
}

TEST_F(CoprocessorModel, TwoSidedLightingLightsABackFaceWithTheBackMaterial)
{
    Words w = lightAndMaterial();
    // Two-sided; the triangle runs clockwise, so its back faces the eye.
    add(w, {676, 1 | 2u << 1, 674, 1u << 8 | 2u << 4 | 2u << 6, 690, Triangles});
    add(w, normal3(0, 0, -1));
    add(w, vertex2(8, 8));
    add(w, vertex2(8, 56));
    add(w, vertex2(56, 8));
    add(w, {691, 0});
    run(w);
    // The reversed normal faces the light: full back diffuse, no back specular or emission.
    EXPECT_THAT(at(20, 20), Near(0, 255, 0, 1));
    // With culling of back faces it is gone.
    boardFillColour(BoardBuffer::Front, 0);
    Words again = {674, 1u << 8 | 1u << 9 | 1u << 10 | 2u << 4 | 2u << 6, 690, Triangles};
    add(again, vertex2(8, 8));
    add(again, vertex2(8, 56));
    add(again, vertex2(56, 8));
    add(again, {691, 0});
    run(again);
    EXPECT_THAT(at(20, 20), Near(0, 0, 0, 0));
}

TEST_F(CoprocessorModel, FeedbackReturnsPolygonTokensWithTheOriginBias)
{
    Words w = {674, 2u << 14 | 1u << 8 | 2u << 4 | 2u << 6, 690, Triangles};
    add(w, vertex2(10, 10));
    add(w, vertex2(20, 10));
    add(w, vertex2(10, 20));
    add(w, {691, 0, 510, bits(7.0f)});
    const Words want = {bits(1795), bits(8202), bits(8202), bits(8212), bits(8202),
                        bits(8202), bits(8212), bits(1792), bits(7)};
    bool full = true;
    EXPECT_EQ(collect(0x12d, w, 64, &full), want);
    EXPECT_FALSE(full);
    // A buffer of 5 words takes the first five and reports it full.
    EXPECT_EQ(collect(0x12d, w, 5, &full), Words(want.begin(), want.begin() + 5));
    EXPECT_TRUE(full);
    // Nothing was drawn.
    EXPECT_THAT(at(12, 12), Near(0, 0, 0, 0));
    // With the count switch the polygon token is followed by 3.
    boardSetFeedbackPolygonCounts(true);
    EXPECT_EQ(collect(0x12d, w, 64)[1], bits(3));
}

TEST_F(CoprocessorModel, SelectionReturnsOneHitPerNameChangeWithItsDepths)
{
    Words w = {674, 1u << 14 | 1u << 8 | 2u << 4 | 2u << 6, 699, 0, 700, 7, 690, Triangles};
    add(w, vertex3(10, 10, -0.5f));
    add(w, vertex3(20, 10, 0.5f));
    add(w, vertex3(10, 20, 0));
    add(w, {691, 0, 702, 9});
    // Under name 9 a triangle wholly outside the view makes no hit.
    add(w, {690, Triangles});
    add(w, vertex2(100, 100));
    add(w, vertex2(120, 100));
    add(w, vertex2(100, 120));
    add(w, {691, 0, 688, 0});
    EXPECT_EQ(collect(0x12c, w, 64), (Words{1, bits(0.25f), bits(0.75f), 7}));
}

TEST_F(CoprocessorModel, CurrentStateBlockShowsTheCurrentValuesAndTheRasterPosition)
{
    Words w = colour3(0.25f, 0.5f, 0.75f);
    add(w, normal3(0, 1, 0));
    add(w, {692, 0, 0x03008300, bits(3), bits(2)});
    add(w, {0x18008310, bits(ndc(20)), bits(ndc(10))});
    run(w);
    const Words b = block(192);
    EXPECT_EQ(b[8], 0u);  // edge flag clear
    EXPECT_EQ(Words(b.begin() + 9, b.begin() + 20),
              (Words{0, bits(1), 0, bits(2), bits(3), 0, bits(1), bits(0.25f), bits(0.5f),
                     bits(0.75f), bits(1)}));
    EXPECT_EQ(b[20], bits(8202));
    EXPECT_EQ(b[21], bits(8212));
    EXPECT_EQ(b[22], bits(0.5f));
    EXPECT_EQ(b[30], 1u);
    EXPECT_EQ(Words(b.begin() + 35, b.begin() + 39),
              (Words{bits(0.25f), bits(0.5f), bits(0.75f), bits(1)}));
    // A position outside the view is not valid.
    run({0x18008310, bits(ndc(20)), bits(ndc(100))});
    EXPECT_EQ(block(192)[30], 0u);
}

TEST_F(CoprocessorModel, MaterialBlockShowsWhatColourMaterialSet)
{
    Words w = lightAndMaterial();
    // Colour material on both faces, ambient and diffuse: the current colour goes into both.
    add(w, {697, 0, 677, 1 | 2u << 1 | 4u << 3, 698, 0});
    add(w, colour3(0.25f, 0.5f, 0.75f));
    run(w);
    const Words b = block(8);
    EXPECT_EQ(b[8], 256u << 11);  // front shininess 16, back 0, each times 16
    const Words colour = {bits(0.25f), bits(0.5f), bits(0.75f)};
    EXPECT_EQ(Words(b.begin() + 9, b.begin() + 12), colour);   // front ambient
    EXPECT_EQ(Words(b.begin() + 12, b.begin() + 15), colour);  // front diffuse
    EXPECT_EQ(Words(b.begin() + 15, b.begin() + 18), (Words{bits(0.5f), bits(0.5f), bits(0.5f)}));
    EXPECT_EQ(Words(b.begin() + 18, b.begin() + 21), (Words{bits(0.1f), 0, 0}));
    EXPECT_EQ(b[21], bits(1));
    EXPECT_EQ(Words(b.begin() + 22, b.begin() + 25), colour);  // back ambient
    EXPECT_EQ(Words(b.begin() + 25, b.begin() + 28), colour);  // back diffuse
}

TEST_F(CoprocessorModel, BitmapDrawsItsBitsLowBitFirstAtTheRasterPositionAndMoves)
{
    Words w = colour3(1, 0, 1);
    add(w, {0x18008310, bits(ndc(20)), bits(ndc(10))});
    // 3 x 2 bits 101 / 101, origin (0, 0), move (5, -3).
    add(w, {667, bits(3), 668, bits(2), 666, 0x14840, 893, bits(5), 894, bits(-3), 925,
            bits(-0.499f), 926, bits(-0.499f), 724, 4, 13, 0b101101});
    run(w);
    for (auto [x, y] : {std::pair{10, 20}, {12, 20}, {10, 21}, {12, 21}})
        EXPECT_THAT(at(x, y), Near(255, 0, 255, 0)) << x << ", " << y;
    for (auto [x, y] : {std::pair{11, 20}, {11, 21}, {13, 20}, {10, 22}, {9, 20}})
        EXPECT_THAT(at(x, y), Near(0, 0, 0, 0)) << x << ", " << y;
    const Words b = block(192);
    EXPECT_EQ(b[20], bits(8207));
    EXPECT_EQ(b[21], bits(8209));
}

TEST_F(CoprocessorModel, AJumpRunsARegisteredCopyInLineAndItsEndPairIsNoColour)
{
    Words segment = {690, Triangles};
    add(segment, colour3(0, 1, 1));
    add(segment, vertex2(8, 8));
    add(segment, vertex2(56, 8));
    add(segment, vertex2(8, 56));
    add(segment, {691, 0});
    uint32_t reply[4] = {};
    ASSERT_GT(escape(0xac, 0,
                     {1, addressToWord(segment.data()), 4 * uint32_t(segment.size()), 0, 0}, reply,
                     sizeof reply),
              0);
    EXPECT_NE(reply[0], 0u);
    const uint32_t words = static_cast<uint32_t>(segment.size());
    segment.assign(words, 0);  // the copy was made at once
    run({674, 2u << 4 | 2u << 6, 253, 0x12345678, 1328, reply[0], 1329, words, 253, 0});
    EXPECT_THAT(at(20, 20), Near(0, 255, 255, 0));
    EXPECT_EQ(boardRegister(board, 253), 0x12345678u);
    // The expanded stream shows the jumped words after the jump.
    const std::vector<uint32_t>& expanded = boardExpandedWords();
    ASSERT_GE(expanded.size(), 2u + words + 2u);
    EXPECT_EQ(Words(expanded.end() - words - 4, expanded.end() - words - 2), (Words{1329, words}));
    EXPECT_EQ(expanded[expanded.size() - words - 2], 690u);
    // A jump where nothing is registered fails the test.
    run({1328, reply[0] + 0x100000, 1329, 4});
    ASSERT_EQ(reportedFaults().size(), 1u);
    reportedFaults().clear();
}

TEST_F(CoprocessorModel, QueueDepthsAndOcclusionAnswersFollowTheirScripts)
{
    simSetQueueDepth(2);
    simScriptQueueDepths({5, 0, 6});
    std::vector<uint32_t> depths;
    for (int i = 0; i < 4; ++i) {
        attached.submit({691, 0});
        depths.push_back(attached.memory[7]);
    }
    EXPECT_EQ(depths, (std::vector<uint32_t>{5, 0, 6, 2}));
    // In GL_RENDER the feedback submit answers the occlusion test with one word at the address,
    // and returns no feedback values.
    simScriptOcclusion({0});
    for (uint32_t want : {0u, 1u}) {
        attached.describe(0, 0, 888, {});
        uint32_t answer[2] = {0xDEADBEEF, 0xDEADBEEF};
        OrbexSubmitReply reply{};
        EXPECT_GT(
            escape(0x12d, attached.handle(), {addressToWord(answer), 2}, &reply, sizeof reply), 0);
        EXPECT_EQ(answer[0], want);
        EXPECT_EQ(reply.wordsReturned, 0u);
    }
}

TEST_F(CoprocessorModel, LinearFogAndAUserClipPlaneActInEyeCoordinates)
{
    // Eye coordinates on (identity modelview); linear fog from 0 to 1 towards white; plane 0
    // keeps eye x >= 0, the right half of the window.
    Words w = {673, 3, 888, bits(1), 887, bits(1), 210, 1, 211, 0xFFFFFFFF};
    add(w, {0x00034380, bits(1), 0, 0, 0});
    add(w, {674, 1u << 22 | 1u << 1 | 1u << 8 | 2u << 4 | 2u << 6, 690, Quads});
    add(w, colour3(1, 0, 0));
    // At eye z = -0.5 the distance is 0.5: half fog.
    add(w, vertex3(8, 8, -0.5f));
    add(w, vertex3(56, 8, -0.5f));
    add(w, vertex3(56, 56, -0.5f));
    add(w, vertex3(8, 56, -0.5f));
    add(w, {691, 0});
    run(w);
    EXPECT_THAT(at(40, 30), Near(255, 128, 128, 1));
    EXPECT_THAT(at(32, 30), Near(255, 128, 128, 1));
    EXPECT_THAT(at(31, 30), Near(0, 0, 0, 0));
    EXPECT_THAT(at(10, 30), Near(0, 0, 0, 0));
}

TEST_F(CoprocessorModel, ASpotLightLightsOnlyInsideItsCone)
{
    // A positional spot light at (0, 0, 2) looking down -z with a cutoff of 10 degrees, white
    // diffuse, no attenuation; a white diffuse material; the plane z = 0 faces it.
    Words w = {673, 7, 676, 1, 678, 1, 928, 1 | 2 | 8, 0x001443A1};
    for (float f :
         {0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.f, 0.f, 0.f, 2.f, 1.f, 0.f, 0.f, -1.f})
        w.push_back(bits(f));
    w.push_back(0);
    for (float f : {std::cos(10.0f * 0.017453292f), 1.f, 0.f, 0.f})
        w.push_back(bits(f));
    add(w, {0x3FFF8510, 0, 0, 0, bits(1), bits(1), bits(1), bits(1), 0, 0, 0, 0, 0, 0, 0});
    // Lighting is per vertex: a triangle near the axis has its corners inside the cone, one
    // farther out has them outside.
    add(w, {674, 1u << 8 | 2u << 4 | 2u << 6, 690, Triangles});
    add(w, normal3(0, 0, 1));
    add(w, vertex2(26, 26));
    add(w, vertex2(38, 26));
    add(w, vertex2(26, 38));
    add(w, vertex2(48, 48));
    add(w, vertex2(60, 48));
    add(w, vertex2(48, 60));
    add(w, {691, 0});
    run(w);
    // Inside: n.L is 0.99 or more at each corner.
    EXPECT_THAT(at(28, 28), Near(255, 255, 255, 3));
    EXPECT_THAT(at(50, 50), Near(0, 0, 0, 0));
}

TEST_F(CoprocessorModel, AJumpIntoLockedPagesReadsThemAsTheyAreAtTheJump)
{
    alignas(4096) static uint32_t pages[2048];
    uint32_t lock[2] = {};
    ASSERT_EQ(
        escape(0x12f, attached.handle(), {addressToWord(pages), sizeof pages}, lock, sizeof lock),
        1);
    // Filled after the lock, at an offset of 100 words; an empty packet leads in.
    Words words = {0x8000, 690, Triangles};
    add(words, colour3(1, 0.5f, 0));
    add(words, vertex2(8, 8));
    add(words, vertex2(56, 8));
    add(words, vertex2(8, 56));
    add(words, {691, 0});
    std::copy(words.begin(), words.end(), pages + 100);
    run({674, 2u << 4 | 2u << 6, 1328, lock[0] + 400, 1329, static_cast<uint32_t>(words.size()),
         253, 0});
    EXPECT_THAT(at(20, 20), Near(255, 128, 0, 1));
    EXPECT_GT(escape(0x130, attached.handle(), {lock[0]}), 0);
    // Once unlocked the pages are no longer the board's.
    run({1328, lock[0] + 400, 1329, static_cast<uint32_t>(words.size())});
    EXPECT_EQ(reportedFaults().size(), 1u);
    reportedFaults().clear();
}

}  // namespace
