#pragma once
// The pictures of level play, drawn from shapes at start like the rest of the game's art. Ball skins
// and faces are in full colour and meant for a white tint; the wall, gate, dot, hand and spark are
// white and light grey so that the colour they are drawn with tints them.
#include "core/Vector.h"
#include "core/render/Sprite.h"

namespace brimoza::art {

inline constexpr int BallSkinCount = 6;
inline constexpr int EmojiCount = 11;
// The faces below this index are sad ones for a lost level, the rest happy ones for a won level.
inline constexpr int SadEmojiCount = 6;

// Each sprite is made once and shared. An id or index out of range is logged and drawn as the first.
// A skin's name is the one the player sees when it unlocks.
Sprite BallSkin(int id);
// The launch impulse of the skin. The ball's mass is 1, so it is the launch speed in world units a second.
float BallSkinSpeed(int id);
// Named "emoji_0" to "emoji_10".
Sprite Emoji(int index);

// A wall's body. Its whole edge is drawn in the tint itself, never a shade darker, so that a wall
// stands out from the sky as much as its colour does.
Sprite Wall();
// The sprites below are drawn to the size of one wall, `size` world units across, so that teeth and
// dashes keep their own size however long the wall.
// A killer wall: a saw, its teeth all round, their tips on the wall's edge.
Sprite SawWall(Vec2 size);
// A door's mark: dashes along the edge of the wall, in their own colour.
Sprite DashedEdge(Vec2 size);
// A band `band` world units wide along the inside of the edge.
Sprite Frame(Vec2 size, float band);
Sprite Gate();
Sprite Dot();
// A pointing hand on a 1 x 1 sprite; its fingertip sits at HandFingertip from the centre.
Sprite Hand();
inline constexpr Vec2 HandFingertip { -0.07f, 0.43f };
Sprite Spark();
// The night sky behind a level or the menu, in its own colours: a theme's tint darkens it.
Sprite Backdrop();

}
