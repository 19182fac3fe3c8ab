// ofFboStack: the framebuffers begun and not yet ended, as the rest of the runtime sees them.
//
// Kept by ofFbo (graphics/ofFbo.cpp); the frame loop ends what the sketch's draw left begun.
// Whether drawing goes into a framebuffer is the surface's to say (ofSurface.h), which ofBackground
// asks. Internal.
#pragma once

// Ends every framebuffer still begun, innermost first, with one OF_WARNING naming how many, and
// forgets begin() calls that were ignored. Called by the frame loop after the sketch's draw.
void ofEndFramebuffersLeftOpen();
