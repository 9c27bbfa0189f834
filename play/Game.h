#pragma once

#include <cstdint>
#include <string>

#include "CollisionWorld.h"
#include "Frame.h"
#include "GameEvent.h"
#include "InputEvent.h"
#include "LocalView.h"
#include "Flipper.h"
#include "Puck.h"
#include "SceneGeometry.h"
#include "ShellRequest.h"
#include "MenuItems.h"

class Player;
enum class GameAction : unsigned char;
struct Control;
struct ControlInput;
struct ControlHit;

/// The computer's rule for when to fire; its flippers' strength is the strength keys'.
/// Normal is the reflex the game has always had; easy swings too soon, at where a puck
/// will be; hard fires at a puck still nearing its side, and again once its stroke is done;
/// expert plays the coming ticks through on a copy of the table and fires when that pays.
enum class ComputerLevel : unsigned char { Easy, Normal, Hard, Expert };
constexpr int ComputerLevelCount = 4;
/// "easy", "normal", "hard", "expert": the option's, the trace's and the panel's word for a level.
const char* ComputerLevelName(ComputerLevel level);
/// The level of a name, false for none.
bool ComputerLevelFromName(const char* name, ComputerLevel& level);
/// Every level's name, easiest first, `separator` between them and `last` before the
/// last: "easy, normal, hard or expert", "easy|normal|hard|expert".
std::string ComputerLevelNames(const char* separator, const char* last);

/// How a match goes. Open is the game as it always was: scores count on past 5, a puck
/// comes back only with P (or L), and every serve goes the same way. Match ends the
/// match when a side reaches 5, serves by itself after a short count, alternates the
/// serves between the ends and serves again a puck no flipper has reached for a while
/// (play/MatchRules.h holds the numbers).
enum class RuleSet : unsigned char { Match, Open };
constexpr int RuleSetCount = 2;
/// "match", "open": the option's, the settings', the demo's and the trace's word.
const char* RuleSetName(RuleSet rules);
/// The rules of a name, false for none.
bool RuleSetFromName(const char* name, RuleSet& rules);
/// Every rule set's name, `separator` between them and `last` before the last.
std::string RuleSetNames(const char* separator, const char* last);

/// Where and how the renderer shows one tick. The tick fills it in as it goes, since
/// some things are seen in the middle of their update or with a value the same tick
/// changes afterwards; the frame's description (Describe) takes these from here and
/// everything else from the game as the tick left it.
struct TickView {
    /// Where one puck was seen: after its move, before its collisions.
    struct PuckPose {
        bool shown = false; ///< in play and on the table when its update ran
        float x = 0.0f;
        float z = 0.0f;
        float spinAngle = 0.0f; ///< degrees about y
    };

    /// The intro glide's translation, made only while the camera does not follow.
    bool introShown = false;
    float introY = 0.0f;
    float introZ = 0.0f;
    /// Follow mode's turn and translation (2r - x, 0, -z) of the first puck; made in
    /// the tick in which following ends too.
    bool followed = false;
    float followX = 0.0f;
    float followZ = 0.0f;
    PuckPose pucks[MaxPucks];
    /// The winner lines as the panel shows them, before this tick refreshes the flags.
    bool wonShown[2] = {};

    /// What the lines over the board need from earlier ticks. Kept here for the
    /// renderer alone: no step of the game reads it, and neither the trace nor the
    /// state hash shows it.
    using Match = MatchMemory;
    Match match;
};

/// The whole game: its state and one tick at a time, with no window, no OpenGL and no
/// clock. A tick is one fixed step of every motion; input changes the state only
/// between ticks, through the three input operations. The state is in two parts: the
/// player's view of the match (LocalView), and the match itself, which two machines
/// playing together share tick for tick. The match's fields are in the order of the
/// game's data model; a field that neither the constructor nor Start sets starts at
/// zero. The shell, the trace and the tests read them through the accessors; only the
/// game's own steps and input rules write them.
///
/// The class is split by subsystem, all in play/: the tick in Game.cpp, the strokes in
/// GameStrokes.cpp, the input rules, the computer opponent and the expert's look-ahead
/// (GameExpert.cpp), match rules and the events a tick reports.
class Game {
public:
    /// Reads the four geometry files from the working directory (reported when bad).
    Game();
    /// Reads them from `data`.
    explicit Game(const DataFolder& data);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// The start values: switches, view, pucks on their grid, players named.
    void Start();
    /// One fixed step of the game.
    void Tick();

    /// One input event, by its kind, to the rule below that takes it: the one way the
    /// shell's input enters the game. Says what the shell must do for it (the sound,
    /// the window, the end of the run), decided in the same look-up of the controls.
    ShellRequest OnInput(const InputEvent& event);
    /// In a match between two machines an input is carried out in two parts. Its own
    /// part (the view, the drags, the window, the sound, quitting) at once, on the
    /// machine whose input it was; OnOwnInput carries that out and says what the shell
    /// must do for it.
    ShellRequest OnOwnInput(const InputEvent& event);
    /// Whether the input has a part for the match, which goes to both machines.
    bool HasMatchPart(const InputEvent& event) const;
    /// The match's part, on both machines at the tick the two agree on: `side` is the
    /// end of the player whose input it was, 0 the left, 1 the right. Their fire and
    /// strength keys act on their own end's flippers alone, and G and D on nothing.
    /// The shell carries out what it asks for only on the machine whose input it was.
    ShellRequest OnMatchInput(int side, const InputEvent& event);
    ShellRequest OnMouseButton(int button, bool down);
    void OnMouseMove(int x, int y);
    ShellRequest OnKeyboard(int key, bool down);
    /// The window took (true) or lost the keyboard focus; losing it pauses a game whose
    /// window had it, when the player's choice says so. Taking it back goes on with
    /// nothing: the player says when, with Space.
    void OnFocus(bool focused);
    /// A button of the controller in `slot` (play/GamePads.cpp): as the table of controls
    /// says, a held one acting once. PadButton::Connected is the controller plugged in
    /// (the second makes two players) or pulled out (one that plays an end pauses).
    ShellRequest OnPad(int slot, int button, bool down);
    /// One input to the start menu (play/GameMenu.cpp): the menu's keys, or a click the
    /// shell found on `item` (Pick). Acts only while the menu shows and play is not
    /// paused; says what the shell must do (the volume item's step).
    ShellRequest OnMenu(MenuCommand command, int item = 0);

    /// One tick of all four strokes, with this tick's forces as their steps.
    void DriveFlippers();
    /// One tick of one stroke: `accumulator` is the flipper's stroke angle in
    /// degrees, `step` its angle step in degrees per tick.
    static void DriveStroke(Flipper& flipper, float& accumulator, float step);
    /// The computer's reflex: fires flipper 2 or 3 at a puck in its firing zones.
    void RunComputerOpponent();
    /// Match rules' step of a started tick: the serve's count and the serve, and a
    /// puck served again when no flipper has reached it for a while. Nothing under
    /// open rules (play/GameMatch.cpp).
    void RunMatchRules();

    /// What the last tick showed where.
    const TickView& View() const { return m_view; }
    /// Everything the next frame draws, from the state and the last tick's view
    /// (play/GameFrame.cpp); it allocates nothing.
    void Describe(FrameDescription& frame) const;
    /// What the last tick did that a player would hear; none after a paused tick.
    const GameEvents& Events() const { return m_events; }
    /// A paused tick runs none of the game's steps: Space, or the help showing.
    bool Paused() const { return m_paused || m_helpShown; }
    /// Space's own pause, apart from the help.
    bool PauseKeyed() const { return m_paused; }
    /// The pause is the window's losing the focus, not yet gone on from.
    bool PausedByFocusLoss() const { return m_paused && m_focusPaused; }
    bool HelpShown() const { return m_helpShown; }
    /// Some key has been pressed since the start.
    bool AnyKeyPressed() const { return m_anyKeyPressed; }
    /// Escape was pressed: the shell ends the run.
    bool QuitRequested() const { return m_quitRequested; }
    /// Whether a row of the controls acts now, with the game paused or the help shown
    /// or neither.
    bool ControlActs(const Control& control) const;

    // The state, read-only. Only the game's own steps and input rules change it.
    const bool* LightsOn() const { return m_local.lightOn; }
    const SceneGeometry& Scene() const { return m_scene; }
    float ViewZ() const { return m_local.viewZ; }
    float ViewY() const { return m_local.viewY; }
    float Yaw() const { return m_local.yaw; }
    float Pitch() const { return m_local.pitch; }
    bool LeftButtonDown() const { return m_local.leftButtonDown; }
    bool RightButtonDown() const { return m_local.rightButtonDown; }
    bool BlendTextures() const { return m_local.blendTextures; }
    bool Fullscreen() const { return m_local.fullscreen; }
    const Flipper* Flippers() const { return m_flippers; }
    /// MaxPucks of them from Start on, null before it.
    const Puck* Pucks() const { return m_pucks; }
    std::uint32_t PuckCount() const { return m_puckCount; }
    /// Both sides from Start on, null before it.
    const Player* Players() const { return m_players; }
    const float* FlipperForces() const { return m_flipperForce; }
    bool ComputerArmed() const { return m_computerArmed; }
    const float* StrokeAngles() const { return m_strokeAngle; }
    bool GameStarted() const { return m_gameStarted; }
    bool FollowsPuck() const { return m_local.followPuck; }
    bool Wireframe() const { return m_local.wireframe; }
    float IntroY() const { return m_local.introY; }
    float IntroZ() const { return m_local.introZ; }
    int LastMouseX() const { return m_local.lastMouseX; }
    int LastMouseY() const { return m_local.lastMouseY; }
    float ParkingSlot() const { return m_parkingSlot; }
    ComputerLevel Level() const { return m_computerLevel; }
    bool TwoPlayers() const { return m_twoPlayers; }
    RuleSet RulesPlayed() const { return m_rules; }
    /// Ticks until the next serve comes by itself; 0 while none is counted.
    int ServeCountdown() const { return m_serveCountdown; }
    /// Serves made under match rules so far; the next goes to the end they tell.
    unsigned Serves() const { return m_serves; }
    /// The side that won the match under match rules; -1 while it is being played.
    int MatchWinner() const { return m_matchWinner; }
    /// The start menu shows: it is offered, and play has not started, or a match under
    /// match rules has been won and the next has not started.
    bool MenuShown() const;
    /// The menu's selected item, kept while it is hidden too.
    MenuItem MenuSelection() const { return m_menuItem; }
    /// Whether the menu's item takes a choice now: the computer's level is not used by two
    /// players, and neither it nor the players between two machines.
    bool MenuItemUsed(MenuItem item) const;
    /// The most ticks a puck in play has gone without coming within a flipper's reach
    /// or being struck afresh: the stall that serves it again at MatchRule::StallTicks.
    int LongestStall() const;

    /// The shell's choices, made before Start from its options and settings.
    void SetComputerLevel(ComputerLevel level) { m_computerLevel = level; }
    void SetTwoPlayers(bool twoPlayers) { m_twoPlayers = twoPlayers; }
    void SetRules(RuleSet rules) { m_rules = rules; }
    void SetPauseOnFocusLoss(bool on) { m_pauseOnFocusLoss = on; }
    bool PausesOnFocusLoss() const { return m_pauseOnFocusLoss; }
    /// Whether the start menu shows at all: a game older than it (a demo's replay)
    /// never shows it. Off unless the shell offers it.
    void SetMenuOffered(bool offered) { m_menuOffered = offered; }
    bool MenuOffered() const { return m_menuOffered; }
    /// In a match between two machines, the end this machine's player plays: 0 the left
    /// (the guest's), 1 the right (the host's); -1, as it starts, for a game on one
    /// machine. Set before Start: the left end's player sees the table turned half round.
    void SetNetworkSide(int side);
    int NetworkSide() const { return m_networkSide; }
    /// The other machine's player is gone: the game goes on here alone, paused, against
    /// the computer at the left end. A left end's player moves to the right end, as on
    /// one machine, and starts a new match there.
    void PlayOnAlone();
    bool NetworkMatch() const { return m_networkSide >= 0; }
    /// The run starts full screen; Start leaves the flag as it finds it.
    void SetFullscreen(bool fullscreen) { m_local.fullscreen = fullscreen; }

private:
    /// The tests' way to set up a state the keys cannot reach quickly (tests/common/GameSetup.h).
    friend class GameSetup;

    /// How this player looks at the match; everything after it is the match itself.
    LocalView m_local;
    SceneGeometry m_scene;
    /// Flipper k+1 at index k: 1 and 4 are the user's (high x), 2 and 3 the computer's.
    Flipper m_flippers[FlipperCount];
    CollisionWorld m_collisionWorld;
    /// MaxPucks pucks from Start on; only the first m_puckCount take part in play.
    Puck* m_pucks = nullptr;
    std::uint32_t m_puckCount = 0;
    /// [0] "COMPUTER", [1] "USER"; with two players "PLAYER 2", "PLAYER 1".
    Player* m_players = nullptr;
    /// Force of flipper k+1 at index k: FlipperMass times Flipper::Force, 3.0 at the
    /// start strength; it is also that stroke's step in degrees per tick.
    float m_flipperForce[4] = {};
    bool m_computerArmed = false;
    /// Stroke angle accumulators, degrees, one per flipper.
    float m_strokeAngle[4] = {};
    bool m_gameStarted = false;
    /// Next free parking point of a puck that has gone into a goal: x = z = this, 20 at
    /// the start, one further along for every parked puck placed. It grows for the life
    /// of the game and is never reset.
    float m_parkingSlot = 20.0f;
    /// The computer's level; D steps it, the shell sets it at the start.
    ComputerLevel m_computerLevel = ComputerLevel::Normal;
    /// A second person plays flippers 2 and 3 (Q and W) in the computer's place; G
    /// switches it, the shell sets it at the start.
    bool m_twoPlayers = false;
    /// The rules the shell chose at the start; open unless it chose match.
    RuleSet m_rules = RuleSet::Open;
    /// Match rules: ticks until the next serve comes by itself, 0 while none is counted;
    /// the serves made; the winner, -1 until a side reaches the winning score; and for
    /// each puck in play the ticks since it last came within a flipper's reach or was
    /// struck afresh, whether it has been away from every flipper since it was last
    /// within reach (MatchRule::AwayDistance), and the flippers that touched it the
    /// tick before (CollideWithFlippers' bits).
    int m_serveCountdown = 0;
    unsigned m_serves = 0;
    int m_matchWinner = -1;
    int m_stallTicks[MaxPucks] = {};
    bool m_awayFromFlippers[MaxPucks] = {};
    unsigned m_touchedBefore[MaxPucks] = {};
    /// The flippers that touched each puck in this tick's play (CollideWithFlippers'
    /// bits), for the rules that follow it.
    unsigned m_flippersTouching[MaxPucks] = {};

    // Steps of the tick, in the order Tick takes them.
    void ComputeForces();
    void GlideIntro();
    void FollowPuck();
    void PlayOneTick();
    /// The four flippers' strokes, each `strokeAngles` accumulator moved by its `forces`
    /// step: the game's flippers, or the look-ahead's copies.
    static void DriveFlippers(Flipper* flippers, float* strokeAngles, const float* forces);
    /// Puts the four flippers at their corners, as the tick ends.
    static void PlaceFlippers(Flipper* flippers);
    void RefreshWinners();
    /// What the lines over the board need, from this tick's goals and wins.
    void NoteMatch();

    // The events a tick reports (play/GameEvents.cpp). They only read the game; what
    // they keep from tick to tick is theirs alone, and no step of the game reads it.
    void NoteStrokeStarts();
    void NoteFiring();
    void NotePuckContacts(std::uint32_t index, bool wasOnTable, const CollisionWorld::BoardContact& board,
                          unsigned struck);
    void ForgetPuckContacts(std::uint32_t index);
    void NotePairContacts(std::uint32_t touching);

    // Input.
    /// Turn, tilt, distance and height as a game starts.
    void PlaceViewAtStart();
    void HideHelp();
    void ResetPuck(Puck& puck);
    void AddPuck();
    void RemovePuck();
    void ResetPucksAndWinners();
    void ResetScores();

    // Match rules (play/GameMatch.cpp).
    /// Puts `puck` on the serve's spot at rest, aimed at the end the next serve goes to.
    void Serve(Puck& puck);
    /// Scores to 0 and no winner; the pucks are left as they are.
    void StartNewMatch();
    /// B under match rules: play starts, or a won match gives way to a new one, with an
    /// empty table and the serve's count.
    void StartPlayOrNewMatch();
    /// P under match rules: a new match if the last is won, then one puck served at once.
    void ServeAtOnce();
    /// A goal under match rules that makes a winner parks every puck in play.
    void EndMatch(int winner);

    // The expert computer (play/GameExpert.cpp).
    /// A copy of what moves on the table: pucks, flippers and strokes.
    struct Rink;
    /// What the look-ahead makes of firing each of the computer's flippers now (bit 0
    /// flipper 2, bit 1 flipper 3): firings that beat every later plan by a goal's worth,
    /// and firings that lose as much.
    struct ExpertAdvice {
        unsigned fire = 0;
        unsigned hold = 0;
    };
    /// The advice, worked out by playing the coming ticks on copies; the game is left as it was.
    ExpertAdvice ExpertThinking() const;
    /// One tick of the rink, the physics steps of Tick in their order.
    void StepRink(Rink& rink, CollisionWorld& world) const;

    /// The sides' names: the computer and the user, or the two players.
    void NamePlayers();

    /// Which part of an input a call carries out: all of it, on one machine; the
    /// player's own part; the match's part.
    enum class InputPart : unsigned char { Whole, Own, Match };
    ShellRequest Dispatch(const InputEvent& event, InputPart part, int side);
    ShellRequest OnKey(int key, bool down, InputPart part, int side);
    ShellRequest OnButton(int button, bool down, InputPart part, int side);
    /// Whether a row's action has a share in the part.
    bool TakesPart(GameAction action, InputPart part) const;
    /// What `input` of the player at `side` comes to in a match between two machines:
    /// their own end's flippers; false where it does nothing there.
    bool ForSide(const ControlInput& input, int side, ControlInput& mapped) const;

    /// The game's part of one input of the controls; what the shell must do beside the
    /// row's own part (the menu's volume item), Nothing for most.
    ShellRequest CarryOut(const ControlInput& input);
    /// A press of the row and input `hit` found, where the row acts now: the game's part
    /// carried out (for the player at `side`, in the match's part), and what the shell
    /// must do for it.
    ShellRequest Press(const ControlHit& hit, InputPart part = InputPart::Whole, int side = 0);
    /// A controller's button, in the part of its input given.
    ShellRequest OnPad(int slot, int button, bool down, InputPart part, int side);
    /// A controller plugged in or pulled out (play/GamePads.cpp); `owner` indexes its
    /// held buttons.
    void PlugPad(int slot, bool connected, int owner);
    /// B: play starts, or a new match after a won one.
    void StartPlay();
    /// G and D, and the menu's items for them: `step` levels on or back, round again.
    void SwitchPlayers();
    void StepLevel(int step);

    // The start menu (play/GameMenu.cpp).
    /// The selection `step` items on, round again, past the items not used.
    void MoveMenuSelection(int step);
    /// Left and right (`step` -1, +1) on the selected item.
    ShellRequest ChangeMenuItem(int step);
    /// Enter on the selected item: Start starts play, another item takes its next value.
    ShellRequest ActivateMenuItem();

    TickView m_view;
    bool m_quitRequested = false;
    bool m_paused = false;
    bool m_helpShown = false;
    /// The pause to go back to when the help hides.
    bool m_pausedBeforeHelp = false;
    /// The player's choice: the window losing the focus pauses the game.
    bool m_pauseOnFocusLoss = true;
    /// The window has had the focus: one that never had it has nothing to lose.
    bool m_hadFocus = false;
    /// The pause came from the focus loss; Space clears it with the pause.
    bool m_focusPaused = false;
    bool m_anyKeyPressed = false;
    /// Q and W held down, by the left end's player on one machine and by either end's
    /// between two: a held key fires once, as a held mouse button does.
    bool m_secondPlayerKeyHeld[2][2] = {};
    /// The controllers' buttons held down, by slot; between two machines, by the end of
    /// the player whose first controller it is. A held one acts once.
    bool m_padHeld[PadSlots][PadButtonCount] = {};
    /// The end this machine's player plays between two machines; -1 on one machine.
    int m_networkSide = -1;
    /// The start menu: whether it is offered, and its selected item.
    bool m_menuOffered = false;
    MenuItem m_menuItem = MenuItem::Players;

    GameEvents m_events;
    /// Each flipper's firing flag as the last tick's stroke drive and contacts left
    /// it: a flag set since then starts a stroke.
    bool m_firingNoted[4] = {};
    /// Contacts that lasted to the end of the last tick, so one that goes on is heard
    /// once, when it starts: a bit per puck touching a wall, per puck the flippers
    /// (CollideWithFlippers' bits) touching it, and the pairs of pucks (PairBit).
    std::uint32_t m_wallContact = 0;
    unsigned m_flipperContact[MaxPucks] = {};
    std::uint32_t m_pairContact = 0;
};

/// A 64-bit hash of every field the trace shows but the trace-only ones (WalkGameState),
/// in a fixed order: two runs with the same hash after every tick played the same game.
std::uint64_t HashGameState(const Game& game, std::uint64_t hash = 14695981039346656037ull);
/// The same over the match alone, without the player's view: what two machines playing
/// one match compare to know they still play the same.
std::uint64_t HashMatchState(const Game& game, std::uint64_t hash = 14695981039346656037ull);
