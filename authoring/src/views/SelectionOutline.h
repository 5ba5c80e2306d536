// The outline around each selected instance in the scene views: the box that holds everything the
// instance draws, whatever kind of member draws it (a model, a light's icon, a text), measured by
// drawing the instance once more into an OpenGL feedback buffer. Only drawing passes show it; a
// picking pass never draws it, so a click on the outline picks nothing.
#pragma once

#include <QColor>

#include "Player.h"

// Draws the outline of every selected instance of the player's last render list in `colour`, in
// world space under the current model-view and projection matrices. The scene lock is held while
// the instances are measured. Call with the view's context current, after the player drew.
void DrawSelectionOutlines(Player& player, const QColor& colour);
