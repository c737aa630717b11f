#pragma once
// Every action of the engine in one include.

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/BezierActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/FloatTween.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
