// ofVertexArray: whether the shapes may take GL's vertex array as enabled.
//
// Every shape is one client-array draw from GL's vertex array. Enabling it before each draw
// costs a GL call a shape; instead the shapes unit enables it once and then takes it as on
// until told it may have changed. ofSetupScreen (each frame's start) and
// ofSetupGraphicDefaults tell it so; nothing else of the runtime disables the array.
// Internal: graphics/ofGraphics.cpp calls it, graphics/ofShapes.cpp keeps the answer.
#pragma once

// The next shape enables GL_VERTEX_ARRAY before drawing, whatever the shapes before it did.
void ofForgetVertexArrayState();
