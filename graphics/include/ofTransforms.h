// ofTransforms: moving, turning and scaling what is drawn next, and saving and restoring it.
//
// Each call changes the modelview matrix that ofSetupScreen leaves (it must be the current
// matrix mode, as ofSetupScreen leaves it), after what is already there: ofTranslate then ofRotate
// turns about the translated origin. Angles are in degrees; with y downwards in window pixels,
// a positive angle about z turns clockwise on screen. Call on the GL thread.
#pragma once

// Saves the current matrix. When GL's matrix stack is full, or the matrix mode is not
// GL_MODELVIEW, the call does nothing but log one OF_WARNING, so GL never sees an overflow.
void ofPushMatrix();

// Restores the matrix saved by the matching ofPushMatrix. Without one (or outside the
// GL_MODELVIEW mode) the call does nothing but log one OF_WARNING: the matrix stays as it is.
void ofPopMatrix();

// Moves the origin by (x, y, z).
void ofTranslate(float x, float y, float z = 0.0f);

// Turns by degrees about the z axis, or about the axis (x, y, z). An axis of length 0 turns
// nothing.
void ofRotate(float degrees);
void ofRotate(float degrees, float x, float y, float z);

// Scales by x, y and z along the axes. Negative factors mirror; 0 flattens.
void ofScale(float x, float y, float z = 1.0f);

// A NaN or infinite argument to ofTranslate, ofRotate or ofScale would leave every later vertex
// undefined: such a call does nothing but log one OF_WARNING.
