#include "cloud/particle.h"

#include <GL/gl.h>

namespace {
constexpr float glowAlpha = 0.09f;
constexpr float glowSize = 25.0f;
}  // namespace

Particle::Particle()
    : lifeState(Live), driftRate(0.0f), driftSpeed(0.0f), spinSpeed(0.0f), spinScale(0.0f) {}

void Particle::initialise(Vector3 orbit_, Colour colour_, float driftRate_, float spinRate) {
    lifeState = Live;
    colour = colour_;
    orbit = orbit_;
    driftRate = driftRate_;
    driftSpeed = driftRate / orbit.x;
    spinScale = 40.0f * spinRate;
    spinSpeed = spinScale / orbit.x;
}

void Particle::advance(float elapsedMs) {
    if (lifeState == Gone) return;
    // A zero radius gives infinite speeds (exceptions are masked); the radius
    // then ends non-positive or NaN and the particle goes out below.
    spinSpeed = spinScale / orbit.x;
    driftSpeed = driftRate / orbit.x;
    orbit.x = orbit.x - driftSpeed * elapsedMs;
    orbit.y = orbit.y - spinSpeed * elapsedMs;
    if (orbit.y > 360.0f) orbit.y -= 360.0f;
    if (!(orbit.x > 0.0f)) lifeState = Gone;
}

void Particle::draw() {
    if (lifeState == Gone) return;
    glRotatef(orbit.y, 0.0f, 1.0f, 0.0f);

    glPointSize(1.0f);
    glBegin(GL_POINTS);
    glColor3f(1.0f, 1.0f, 1.0f);
    glVertex3f(orbit.x, orbit.z, 0.0f);
    glEnd();

    glPointSize(glowSize);
    glBegin(GL_POINTS);
    colour.alpha = glowAlpha;
    colour.apply(4);
    glVertex3f(orbit.x, orbit.z, 0.0f);
    glEnd();

    // Back to the view matrix the camera saved beneath this one.
    glPopMatrix();
    glPushMatrix();
}
