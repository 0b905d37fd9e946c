#include "scenes/LevelWorld.h"
#include "core/Animator.h"
#include "core/Runtime.h"
#include "core/Template.h"
#include "core/physics/Body.h"
#include "core/physics/BoxCollider.h"
#include "core/physics/CircleCollider.h"
#include "core/render/Camera.h"
#include "core/render/ParticleEffect.h"
#include "core/render/SpriteRenderer.h"
#include "core/ui/WorldAnchor.h"
#include "i18n/LanguageManager.h"
#include "i18n/LanguageText.h"
#include "level/AnimatedEmoji.h"
#include "level/Boundary.h"
#include "level/Circle.h"
#include "level/CircleSpawner.h"
#include "level/CollisionLayers.h"
#include "level/GateController.h"
#include "level/HintCue.h"
#include "level/LevelController.h"
#include "level/ScreenShake.h"
#include "level/ShotGhost.h"
#include "level/Tutorial.h"
#include "level/Wall.h"
#include "level/WallIntroduction.h"
#include "level/WallMover.h"
#include "menu/MotionSetting.h"
#include "scenes/Art.h"
#include "scenes/Backdrop.h"
#include "scenes/LevelLooks.h"
#include "scenes/Palette.h"
#include "scenes/UiKit.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace brimoza {

namespace {
using looks::GateColour;
constexpr Colour CounterColour = Colour::FromBytes(245, 246, 255);
constexpr Colour IntroductionColour = Colour::FromBytes(255, 236, 140);

// A player who asked for less motion sees no shake, no pulse and a still sky; nothing that flies
// changes.
enum class Motion {
    Full,
    Reduced
};

// Sprites stack in this order.
enum Order {
    HintOrder = -10,
    WallOrder = 0,
    WallMarkOrder = 1,
    GateOrder = 5,
    DotOrder = 8,
    BallOrder = 10,
    EffectOrder = 15,
    EmojiOrder = 30
};

// Returns the renderer so that a caller can keep a handle to it, as the walls, the hint dots and
// the emoji do.
SpriteRenderer& AddSprite(Entity& entity, Sprite sprite, Vec2 size, Colour colour, int order)
{
    SpriteRenderer& renderer = entity.Add<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.size = size;
    renderer.colour = colour;
    renderer.order = order;
    return renderer;
}

// The position is set in world space after parenting, so `at` means the same place with or without
// a parent.
Entity& MakeAt(Runtime& runtime, const std::string& name, Vec2 at, Entity* parent = nullptr)
{
    Entity& entity = runtime.Create(name, parent);
    entity.SetWorldPosition({ at.x, at.y, 0 });
    return entity;
}

// A counter shown over a world object, gone with it.
Label& MakeCounter(Entity& canvas, const std::string& name, Entity& over, int value, Colour colour)
{
    Label& label = ui::MakeLabel(canvas, name, { 0, 0, 90, 40 }, std::to_string(value), 26, colour);
    label.bold = true;
    label.Owner().tag = "GameObjectText";
    // The label lives on the canvas, not under the world object, so the anchor's handle is what
    // ties the two together.
    label.Owner().Add<WorldAnchor>().follow = over.GetHandle();
    return label;
}

// Just outside the view, so that the ball has left the screen (and failed the level) before it is
// removed.
void BuildBoundary(Runtime& runtime)
{
    Entity& edge = runtime.Create("Boundary");
    edge.Add<Body>().SetKind(BodyKind::Static);
    struct Side {
        Vec2 at;
        Vec2 size;
    };
    // Each side is 1 thick and centred 1.2 beyond the view, so its inner face lies 1.2 - 0.5 = 0.7
    // outside the visible edge. The extra 2 * margin + 1 in the lengths carries each side to the
    // outer faces of its neighbours, which closes the corners.
    const float margin = 1.2f;
    const Side sides[] = {
        { { 0, ViewHalfHeight + margin }, { ViewHalfWidth * 2 + 2 * margin + 1, 1 } },
        { { 0, -ViewHalfHeight - margin }, { ViewHalfWidth * 2 + 2 * margin + 1, 1 } },
        { { ViewHalfWidth + margin, 0 }, { 1, ViewHalfHeight * 2 + 2 * margin + 1 } },
        { { -ViewHalfWidth - margin, 0 }, { 1, ViewHalfHeight * 2 + 2 * margin + 1 } },
    };
    for (const Side& side : sides) {
        // The four boxes share one entity and one static body, so a single Boundary component
        // serves the whole edge.
        BoxCollider& box = edge.Add<BoxCollider>();
        box.SetOffset(side.at);
        box.SetSize(side.size);
        box.SetCategory(layers::Boundary);
        box.SetCollidesWith(layers::BoundaryMeets);
    }
    edge.Add<Boundary>();
}

// The launcher takes this function as its template, so the signature has to fit circleTemplate.
// The dot is made hidden, and whoever calls the template has to show it.
Entity& MakeDot(Runtime& runtime, Entity* parent)
{
    Entity& dot = runtime.Create("AimDot", parent);
    dot.Hide();
    AddSprite(dot, art::Dot(), { DotRadius * 2, DotRadius * 2 }, palette::Muted, DotOrder);
    Body& body = dot.Add<Body>();
    body.SetMass(2.2f);
    // No gravity, no spin, no friction and full restitution, which the walls match with their own
    // 1 and 0, keep the flight straight between bounces and let it keep its speed through them.
    body.SetGravityScale(0);
    body.SetFixedRotation(true);
    CircleCollider& collider = dot.Add<CircleCollider>();
    collider.SetRadius(DotRadius);
    collider.SetRestitution(1);
    collider.SetFriction(0);
    collider.SetCategory(layers::Dot);
    collider.SetCollidesWith(layers::DotMeets);
    Circle& circle = dot.Add<Circle>();
    circle.rigidBody = HandleTo(body);
    return dot;
}

// The spawn point is a child of the aim origin, so it moves and turns with it. The faint ring is
// drawn at the hint's order, behind walls and gate.
void BuildLauncher(Runtime& runtime, const LevelDesign& level)
{
    Entity& origin = MakeAt(runtime, "AimOrigin", level.aim);
    Entity& spawn = runtime.Create("DirectionSpawnPosition", &origin);
    CircleSpawner& launcher = origin.Add<CircleSpawner>();
    launcher.circleTemplate = MakeDot;
    launcher.DirectionSpawnPosition = spawn.GetHandle();
    launcher.CicleSpeed = 25;
    AddSprite(origin, art::Gate(), { 0.7f, 0.7f }, palette::Muted.WithAlpha(0.35f), HintOrder);
}

// Sets up the values that wall and gate bursts have in common. The sparks fade from `colour` to
// the same colour at zero alpha, and a caller may change the returned effect, as the gate does.
ParticleEffect& MakeBurst(Runtime& runtime, const std::string& name, Vec2 at, Vec2 area, Colour colour, std::uint32_t seed)
{
    Entity& burstObject = MakeAt(runtime, name, at);
    ParticleEffect& burst = burstObject.Add<ParticleEffect>();
    burst.burstCount = 18;
    burst.area = area;
    burst.speedMin = 1.5f;
    burst.speedMax = 4;
    burst.lifeMin = 0.35f;
    burst.lifeMax = 0.7f;
    burst.order = EffectOrder;
    burst.sprite = art::Spark();
    burst.seed = seed;
    burst.SetGradient({ { { 0, colour }, { 1, colour.WithAlpha(0) } } });
    return burst;
}

// The gate's count pops a little each time it drops (unless the player asked for less motion), and a
// ring of sparks goes up as it opens.
void AddGateEffects(Runtime& runtime, const LevelDesign& level, GateController& controller, Motion motion)
{
    if (motion == Motion::Full) {
        Animator& pulse = controller.RemainingText->Owner().Add<Animator>();
        pulse.clips["Pulse"] = Clip { .duration = 0.3, .scale = Clip::Between(1.6f, 1) };
    }
    ParticleEffect& burst = MakeBurst(runtime, "GateBurst", level.gate, {}, colours::White, 97);
    burst.burstCount = 24;
    burst.speedMin = 2;
    burst.speedMax = 3.5f;
    burst.SetGradient({ { { 0, colours::White }, { 0.5f, GateColour }, { 1, GateColour.WithAlpha(0) } } });
    controller.openParticleSystem = HandleTo(burst);
}

void BuildGate(Runtime& runtime, const LevelDesign& level, Entity& canvas, Effects effects, Motion motion)
{
    Entity& gate = MakeAt(runtime, "Gate", level.gate);
    gate.tag = "Gate";
    AddSprite(gate, art::Gate(), { 1.2f, 1.2f }, GateColour, GateOrder);
    Animator& animator = gate.Add<Animator>();
    animator.usesRealTime = false;
    animator.scalesPictureOnly = true;
    animator.clips["Open"] = Clip { .duration = 0.35, .scale = Clip::Between(0.6f, 1) };
    animator.clips["Close"] = Clip { .duration = 0.3, .scale = Clip::To(0.2f) };
    CircleCollider& area = gate.Add<CircleCollider>();
    area.SetRadius(0.45f);
    area.SetArea(true);
    area.SetCategory(layers::Gate);
    area.SetCollidesWith(layers::GateMeets);
    GateController& controller = gate.Add<GateController>();
    controller.TotalCollisions = level.gateHits;
    controller.DarkColor = palette::Night;
    controller.RemainingText = HandleTo(MakeCounter(canvas, "GateCount", gate, level.gateHits, CounterColour));
    if (effects == Effects::On)
        AddGateEffects(runtime, level, controller, motion);
}

// The two end points are entities of their own rather than children of the wall; as children they
// would travel with it and the wall would never reach them. Wall and mover each keep a handle to
// the other. BuildWall has already made the body kinematic for a wall with a mover.
void AddMover(Runtime& runtime, Entity& wall, Wall& behaviour, const MoverDesign& design, int index)
{
    Entity& first = MakeAt(runtime, "WallEnd" + std::to_string(index) + "a", design.a);
    Entity& second = MakeAt(runtime, "WallEnd" + std::to_string(index) + "b", design.b);
    WallMover& mover = wall.Add<WallMover>();
    mover.Wall = wall.GetHandle();
    mover.Transform1 = first.GetHandle();
    mover.Transform2 = second.GetHandle();
    mover.Speed = design.speed;
    behaviour.isMoveable = true;
    behaviour.wallMover = HandleTo(mover);
}

// A kind of wall the player meets for the first time is ringed by a pulsing outline just outside its
// edge, which moves, turns and breaks with the wall. It rings the wall rather than lying under it, so
// that it never shows through a saw's notches or an open door.
void AddIntroductionOutline(Runtime& runtime, Entity& wall, const WallDesign& design, Motion motion)
{
    constexpr float Margin = 0.14f;
    Entity& outline = runtime.Create("WallIntroduction", &wall);
    Vec2 size { design.size.x + 2 * Margin, design.size.y + 2 * Margin };
    AddSprite(outline, art::Frame(size, Margin), size, IntroductionColour, WallOrder - 1);
    outline.Add<WallIntroduction>().pulses = motion == Motion::Full;
}

SpriteRenderer* AddMark(Runtime& runtime, Entity& wall, const looks::WallPicture& picture, Vec2 size)
{
    if (!picture.mark)
        return nullptr;
    Entity& mark = runtime.Create("WallMark", &wall);
    return &AddSprite(mark, picture.mark, size, picture.markColour, WallMarkOrder);
}

void BuildWall(Runtime& runtime, const WallDesign& design, int index, Entity& canvas, Effects effects, Motion motion, ScreenShake* shake)
{
    Entity& wall = MakeAt(runtime, "Wall" + std::to_string(index), design.at);
    wall.tag = "Wall";
    wall.SetRotation(design.rotation);
    looks::WallLook look = looks::FirstLookOf(design);
    looks::WallPicture picture = looks::PictureOf(look, design.size);
    SpriteRenderer& sprite = AddSprite(wall, picture.body, design.size, picture.colour, WallOrder);
    SpriteRenderer* mark = AddMark(runtime, wall, picture, design.size);
    // A moving wall travels through the step, so it pushes the ball rather than jumping onto it.
    wall.Add<Body>().SetKind(design.mover ? BodyKind::Kinematic : BodyKind::Static);
    BoxCollider& box = wall.Add<BoxCollider>();
    box.SetSize(design.size);
    box.SetRestitution(1);
    box.SetFriction(0);
    box.SetCategory(layers::Wall);
    box.SetCollidesWith(layers::WallMeets);
    Wall& behaviour = wall.Add<Wall>();
    behaviour.TotalCollistions = design.hits;
    behaviour.DestroyTime = design.destroyTime;
    behaviour.isKiller = design.killer;
    behaviour.TriggerWall = design.trigger;
    behaviour.isVisible = design.visible;
    behaviour.ColorChangetimer = design.colourChangeTime;
    behaviour.WallSprite = HandleTo(sprite);
    if (mark)
        behaviour.markSprite = HandleTo(*mark);
    if (shake)
        behaviour.screenShake = HandleTo(*shake);
    // A door breaks only while it is shut, so its burst is in the shut door's colour.
    Colour burst = design.trigger ? Wall::OriginalColor : picture.colour;
    if (effects == Effects::On)
        behaviour.DestroyParticleSystem = HandleTo(
            MakeBurst(runtime, "WallBurst" + std::to_string(index), design.at, design.size, burst, static_cast<std::uint32_t>(index + 1)));
    // Killers and walls that never break have no count to show, nor has a trigger door: it opens at
    // the first hit whatever its count, and a "1" turning to "0" would only puzzle.
    if (look == looks::WallLook::Counted)
        behaviour.CollisionsRemainingText = HandleTo(MakeCounter(canvas, "WallCount" + std::to_string(index), wall, design.hits, CounterColour));
    if (design.mover)
        AddMover(runtime, wall, behaviour, *design.mover, index);
    if (design.introduce && effects == Effects::On)
        AddIntroductionOutline(runtime, wall, design, motion);
}

// The player's language cannot change during a level (it is chosen in the menu), so the level's own
// words are picked once, as the level is built.
std::string TextToShow(const LevelTextDesign& design)
{
    if (!design.translations)
        return design.text;
    LanguageManager* languages = LanguageManager::Instance();
    Language language = languages ? languages->CurrentLanuage() : Language::English;
    return (*design.translations)[static_cast<std::size_t>(language)];
}

// A level's text is centred on its point and made small enough to fit between it and the nearer
// edge of the screen, so that no language's words run off the side.
float TextWidthOnScreen(float x)
{
    constexpr float WidestText = 480;
    constexpr float EdgeMargin = 12;
    float centre = (x + ViewHalfWidth) / (2 * ViewHalfWidth) * ReferenceWidth;
    float room = std::min(centre, ReferenceWidth - centre) - EdgeMargin;
    return std::clamp(2 * room, 0.0f, WidestText);
}

void BuildTexts(Runtime& runtime, const LevelDesign& level, Entity& canvas)
{
    for (std::size_t i = 0; i < level.texts.size(); ++i) {
        const LevelTextDesign& design = level.texts[i];
        std::string name = "LevelText" + std::to_string(i);
        Entity& point = MakeAt(runtime, name + "Point", design.at);
        ui::Box box { 0, 0, TextWidthOnScreen(design.at.x), 80 };
        std::optional<EnglishText> key = EnglishTextNamed(design.key);
        Label& label = key ? ui::MakeText(canvas, name, box, *key, design.fontSize, palette::Muted)
                           : ui::MakeLabel(canvas, name, box, TextToShow(design), design.fontSize, palette::Muted);
        label.shrinkToFit = true;
        label.Owner().tag = "GameObjectText";
        label.Owner().Add<WorldAnchor>().follow = point.GetHandle();
    }
}

// The holder stays visible while the emoji under it starts hidden, and the controller gets a
// handle to each.
void BuildEmoji(Runtime& runtime, LevelController& controller)
{
    Entity& holder = runtime.Create("EmojiHolder");
    Entity& emoji = runtime.Create("Emoji", &holder);
    emoji.Hide();
    SpriteRenderer& face = AddSprite(emoji, art::Emoji(6), { 0.12f, 0.12f }, colours::White, EmojiOrder);
    Animator& animator = emoji.Add<Animator>();
    animator.usesRealTime = true;
    animator.clips["PopUp"] = Clip { .duration = 0.45, .scale = Clip::Between(0.2f, 1), .offsetY = Clip::Between(-0.02f, 0) };
    AnimatedEmoji& behaviour = emoji.Add<AnimatedEmoji>();
    // Sprites are added in order, so position n in the list holds art::Emoji(n) for n from 0 to
    // 10. The face starts on number 6.
    for (int index = 0; index <= 10; ++index)
        behaviour.Sprites.push_back(art::Emoji(index));
    behaviour.PopUpEmoji = HandleTo(face);
    controller.animatedEmojiObjectParent = holder.GetHandle();
    controller.animatedEmojiObject = emoji.GetHandle();
}

// A timed hint says under the launcher when its launch wins, on the clock from the level's start.
void BuildHintCue(Runtime& runtime, const LevelDesign& level, Entity& canvas, Entity& path, std::vector<Handle<SpriteRenderer>> dots,
    LevelController& controller, Motion motion)
{
    Entity& wordsPoint = MakeAt(runtime, "HintCueTextPoint", { level.aim.x, level.aim.y - 1.2f });
    // Narrower than the screen, so that the words stand under the launcher rather than across the level.
    Label& words = ui::MakeText(canvas, "HintCueText", { 0, 0, 360, 70 }, EnglishText::HintWait, 34, palette::Accent);
    words.shrinkToFit = true;
    words.Owner().Hide();
    words.Owner().Add<WorldAnchor>().follow = wordsPoint.GetHandle();

    HintCue& cue = runtime.Create("HintCue").Add<HintCue>();
    cue.hintPath = path.GetHandle();
    cue.dots = std::move(dots);
    cue.caption = HandleTo(words.Owner().Get<LanguageText>());
    cue.dotColour = palette::Accent;
    cue.timing = HintTiming::Of(level);
    cue.pulses = motion == Motion::Full;
    controller.hintCue = HandleTo(cue);
}

// The hint shows the way as a trail of dots along the ball's recorded flight.
void BuildHintPath(Runtime& runtime, const LevelDesign& level, Entity& canvas, LevelController& controller, Motion motion)
{
    Entity& path = runtime.Create("HintPath");
    path.Hide();
    const std::vector<Vec2>& points = level.hint.path;
    std::vector<Handle<SpriteRenderer>> dots;
    for (std::size_t i = 0; i < points.size(); ++i)
        dots.push_back(HandleTo(AddSprite(MakeAt(runtime, "HintDot" + std::to_string(i), points[i], &path), art::Dot(),
            { 0.14f, 0.14f }, palette::Accent.WithAlpha(0.8f), HintOrder)));
    controller.hintAnimation = path.GetHandle();
    if (level.hint.launchAt > 0)
        BuildHintCue(runtime, level, canvas, path, std::move(dots), controller, motion);
}

// A missed flight's path, shown faintly on the next try: thinner and dimmer than the hint's dots,
// and white, so that it reads as what happened rather than as the way.
void BuildShotGhost(Runtime& runtime, LevelController& controller)
{
    Entity& holder = runtime.Create("ShotGhost");
    Entity& path = runtime.Create("GhostPath", &holder);
    path.Hide();
    ShotGhost& ghost = holder.Add<ShotGhost>();
    ghost.hintPath = path.GetHandle();
    ghost.dotTemplate = [](Runtime& world, Entity* parent) -> Entity& {
        Entity& dot = world.Create("GhostDot", parent);
        AddSprite(dot, art::Dot(), { 0.08f, 0.08f }, colours::White.WithAlpha(0.45f), HintOrder);
        return dot;
    };
    controller.shotGhost = HandleTo(ghost);
}

// The hand points along the level's hint, at the distance the file gives it from the aim, so that a
// newcomer who holds the finger where it points wins; words under the launcher say how to aim.
void BuildTutorial(Runtime& runtime, const LevelDesign& level, Entity& canvas)
{
    if (!level.hand)
        return;
    float radians = level.hint.degrees * std::numbers::pi_v<float> / 180;
    Vec2 direction { std::cos(radians), std::sin(radians) };
    Vec2 fingertip = level.aim + direction * (*level.hand - level.aim).Length();
    Entity& hand = MakeAt(runtime, "TutorialHand", fingertip - art::HandFingertip);
    hand.Hide();
    AddSprite(hand, art::Hand(), { 1, 1 }, colours::White, EmojiOrder - 1);
    // Pressing out along the aim and back, the way the finger drags.
    Animator& drag = hand.Add<Animator>();
    constexpr float Reach = 0.3f;
    drag.clips["Drag"] = Clip { .duration = 1.0,
        .loops = true,
        .offsetX = Clip::Between(0, direction.x * Reach),
        .offsetY = Clip::Between(0, direction.y * Reach) };
    drag.startClip = "Drag";

    Entity& wordsPoint = MakeAt(runtime, "TutorialAimTextPoint", { 0, level.aim.y - 1.2f });
    Label& words = ui::MakeText(canvas, "TutorialAimText", { 0, 0, 500, 70 }, EnglishText::HowToAim, 26, palette::Accent);
    words.shrinkToFit = true;
    words.Owner().Hide();
    words.Owner().Add<WorldAnchor>().follow = wordsPoint.GetHandle();

    Tutorial& tutorial = runtime.Create("Tutorial").Add<Tutorial>();
    tutorial.Hand = hand.GetHandle();
    tutorial.aimText = words.Owner().GetHandle();
}
}

void BuildLevelWorld(Runtime& runtime, const LevelDesign& level, Entity& canvas, LevelController& controller, Effects effects)
{
    // Read once, as the level is built: the choice is made in the menu, never during a level.
    Motion motion = MotionSetting::IsReduced() ? Motion::Reduced : Motion::Full;
    Entity& camera = BuildSkyCamera(runtime, motion == Motion::Full ? Sky::Drifting : Sky::Still);
    ScreenShake* shake = effects == Effects::On && motion == Motion::Full ? &camera.Add<ScreenShake>() : nullptr;
    BuildBoundary(runtime);
    BuildLauncher(runtime, level);
    BuildGate(runtime, level, canvas, effects, motion);
    for (std::size_t i = 0; i < level.walls.size(); ++i)
        BuildWall(runtime, level.walls[i], static_cast<int>(i), canvas, effects, motion, shake);
    BuildTexts(runtime, level, canvas);
    BuildEmoji(runtime, controller);
    if (effects == Effects::On) {
        BuildHintPath(runtime, level, canvas, controller, motion);
        BuildShotGhost(runtime, controller);
    }
    BuildTutorial(runtime, level, canvas);
}

}
