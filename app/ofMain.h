// ofMain: everything a sketch needs, in one include.
#pragma once

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofBitmapFont.h"
#include "ofConstants.h"
#include "ofDrawingStyle.h"
#include "ofEventListener.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofInputState.h"
#include "ofMath.h"
#include "ofShapes.h"
#include "ofTransforms.h"
#include "ofTypes.h"
#include "ofUtils.h"
