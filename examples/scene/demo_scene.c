/* The demo's view, light and objects. */
#include "demo_scene.h"

const GLfloat demoSky[4] = {0.125f, 0.25f, 0.5f, 1.0f};

void demoView(void)
{
    glClearColor(demoSky[0], demoSky[1], demoSky[2], demoSky[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.4, 0.4, -0.3, 0.3, 1.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, -0.1f, -4.0f);
    glRotatef(20.0f, 1.0f, 0.0f, 0.0f);
}

void demoLight(void)
{
    static const GLfloat position[4] = {0.6f, 0.8f, 0.5f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glShadeModel(GL_SMOOTH);
}

/* A triangle with one normal for all three corners. */
static void face(const GLfloat n[3], const GLfloat a[3], const GLfloat b[3], const GLfloat c[3])
{
    glNormal3fv(n);
    glVertex3fv(a);
    glVertex3fv(b);
    glVertex3fv(c);
}

void demoObjects(void)
{
    /* The pyramid: apex over a square base, a corner turned to the eye; the four side faces lean
       out at the same angle, so that each meets the light at its own. */
    static const GLfloat apex[3] = {0.0f, 0.8f, 0.0f};
    static const GLfloat base[4][3] = {
        {-0.6f, -0.4f, 0.6f}, {0.6f, -0.4f, 0.6f}, {0.6f, -0.4f, -0.6f}, {-0.6f, -0.4f, -0.6f}};
    static const GLfloat normal[4][3] = {{0.0f, 0.447214f, 0.894427f},
                                         {0.894427f, 0.447214f, 0.0f},
                                         {0.0f, 0.447214f, -0.894427f},
                                         {-0.894427f, 0.447214f, 0.0f}};
    glPushMatrix();
    glRotatef(45.0f, 0.0f, 1.0f, 0.0f);
    glColor3f(0.9f, 0.6f, 0.2f);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 4; ++i)
        face(normal[i], base[i], base[(i + 1) % 4], apex);
    glEnd();
    glPopMatrix();

    /* The wall crosses the pyramid: the front corner comes through it, the sides stay behind. */
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glColor3f(0.7f, 0.7f, 0.8f);
    glVertex3f(-1.2f, -0.4f, 0.3f);
    glVertex3f(1.2f, -0.4f, 0.3f);
    glVertex3f(1.2f, 0.3f, 0.3f);
    glVertex3f(-1.2f, 0.3f, 0.3f);
    glEnd();
}
