// The raster index on a coprocessor board: the coprocessor computes the raster position, so the
// query reads its state back like the other current values.
#include "coproc/orbex_test_kit.h"

namespace {

using namespace orbextest;

class OrbexIndexQueries : public OrbexState {
protected:
    AppSetup setup() const override
    {
        AppSetup s = OrbexState::setup();
        s.pixelFormat.color = ColorForm::Index8;
        return s;
    }
};

// The coprocessor computes the raster position and takes the current index into it.
TEST_F(OrbexIndexQueries, TheRasterIndexIsTheCoprocessors)
{
    glIndexi(5);
    glRasterPos2f(0, 0);
    glIndexi(9);
    GLfloat index = 0;
    glGetFloatv(GL_CURRENT_RASTER_INDEX, &index);
    EXPECT_EQ(index, 5.0f);
    glGetFloatv(GL_CURRENT_INDEX, &index);
    EXPECT_EQ(index, 9.0f);
}

}  // namespace
