// The include rules hold over the whole source tree, and each rule catches what it should.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/build/IncludeRules.h"
#include "tests/support/TempDataHome.h"

namespace includecheck {
namespace {

// Checks the include rules at three levels: the real source tree must yield no violation, a table
// of single includes must get the expected verdicts, and a small tree written to a temporary
// folder must yield exactly the breaches planted in it. The table passes paths as plain strings,
// so its files need not exist. Only the tree scans read files, and they work out for themselves
// which libraries each header includes, which a direct call to verdict has to be told.
TEST(IncludeRules, TheSourceTreeKeepsThem) {
  const auto violations = IncludeRules::scanTree(VANTOREL_SOURCE_DIR);
  for (const Violation& v : violations) {
    // A non-fatal failure for each violation, so one run reports them all, ordered by file and
    // then by line.
    ADD_FAILURE() << v.file << ":" << v.line << ": #include " << v.include << ": " << v.reason;
  }
}

// The order of checks in verdict matters to several cases. The Direct3D rule comes before the
// layer rule, so engine/d3d9/ is refused platform/wgl/Wgl.h although platform lies below engine.
// The game folder lists bind only files under game/ itself, so a test in tests/game/data/ may
// include game/shell/ while game/data/ may not. A folder without a list, such as game/shell/, may
// include any other game folder. For tests/fuzz/ no layer is found, so headers of all four layers
// are open to it.
TEST(IncludeRules, Verdicts) {
  struct Case {
    const char* file;
    const char* include;
    // Chooses the rule set: true takes the project rules, where engine (index 1) including
    // framework (index 2) points upwards and is refused, and "KResource.h" fails for having no top
    // folder. False matches the name against the libraries' prefixes, so SDL2/SDL_events.h counts
    // as SDL and the macro FT_FREETYPE_H as FreeType, while unistd.h matches none and is allowed.
    bool quoted;
    // For a library, a test is judged by its path without "tests/": tests/engine/gl/ may use
    // OpenGL as engine/gl/ does, but not SDL. Places that themselves begin with tests/ are
    // compared with the full path, and some admit sources only, which is why WindowInput.cpp may
    // include SDL.h and WindowInput.h may not.
    bool allowed;
  } cases[] = {
      // Layers: the own one and those below, never one above.
      {"engine/core/KResource.cpp", "engine/core/KResource.h", true, true},
      {"engine/core/KResource.cpp", "platform/win32/Kernel32.h", true, true},
      {"game/club/Club.cpp", "platform/win32/Kernel32.h", true, true},
      {"engine/core/KResource.cpp", "framework/util/Buffer.h", true, false},
      {"platform/win32/User32.cpp", "engine/window/KWindow.h", true, false},
      {"framework/util/Buffer.h", "game/club/Club.h", true, false},
      {"engine/core/KResource.cpp", "tests/support/TempDataHome.h", true, false},
      // Inside game/: the tables below everything, the screens one way.
      {"game/data/Profile.cpp", "game/data/DataLog.h", true, true},
      {"game/data/Levels_Manager.cpp", "game/shell/Stage.h", true, false},
      {"game/data/TXML_params.cpp", "game/devices/bonusSystem.h", true, false},
      {"game/data/Profile.cpp", "game/tutorial/tutorial.h", true, false},
      {"game/comics/Comics.cpp", "game/shell/Stage.h", true, true},
      {"game/comics/Comics.cpp", "game/map/Map.h", true, false},
      {"game/results/Statistic.cpp", "game/club/TGame.h", true, true},
      {"game/results/Statistic.cpp", "game/map/Map.h", true, false},
      {"game/map/MapInput.cpp", "game/results/relaxStageInfo.h", true, true},
      {"game/map/Map.cpp", "game/comics/Comics.h", true, false},
      {"game/tutorial/tutorial.cpp", "game/map/Map.h", true, false},
      {"game/shell/GameManager.cpp", "game/comics/Comics.h", true, true},
      {"tests/game/data/LevelsManagerTest.cpp", "game/shell/TInstances.h", true, true},
      // Spelled from the source root only.
      {"engine/core/KResource.cpp", "KResource.h", true, false},
      {"engine/core/KResource.cpp", "engine/core/../../framework/util/Buffer.h", true, false},
      {"engine/core/KResource.cpp", "./KResource.h", true, false},
      // Tests: their layer and below, tests/support and their own area.
      {"tests/engine/text/KTextTest.cpp", "engine/text/KText.h", true, true},
      {"tests/engine/text/KTextTest.cpp", "platform/seams/Seams.h", true, true},
      {"tests/engine/text/KTextTest.cpp", "tests/support/RecordingGraphic.h", true, true},
      {"tests/engine/text/KTextTest.cpp", "tests/engine/text/FixedFace.h", true, true},
      {"tests/engine/gl/DrawTest.cpp", "tests/engine/window/WindowTestSupport.h", true, false},
      {"tests/engine/text/KTextTest.cpp", "framework/util/Buffer.h", true, false},
      {"tests/platform/win32/WindowTest.cpp", "engine/window/KWindow.h", true, false},
      {"tests/framework/xml/XMLParserTest.cpp", "tests/engine/text/FixedFace.h", true, false},
      {"tests/support/RecordingGraphic.h", "engine/graphics/KGraphic.h", true, true},
      {"tests/support/RecordingGraphic.h", "tests/engine/text/FixedFace.h", true, false},
      {"tests/fuzz/XmlReaderFuzz.cpp", "framework/xml/XMLParser.h", true, true},
      {"bench/text.cpp", "engine/gl/KWindowGL.h", true, true},
      {"engine/d3d9/KWindowD3D9.cpp", "platform/d3d/D3D9.h", true, true},
      {"engine/d3d8/KWindowD3D.cpp", "platform/d3d/D3D8.h", true, true},
      {"engine/d3d9/KWindowD3D9.cpp", "platform/win32/Window.h", true, true},
      {"engine/d3d9/KWindowD3D9.cpp", "platform/d3d/core/Executor.h", true, false},
      {"engine/d3d9/KWindowD3D9.cpp", "platform/wgl/Wgl.h", true, false},
      {"engine/d3d8/KGraphicD3D.cpp", "engine/gl/KGraphicGL.h", true, false},
      {"engine/window/KRendererFactory.cpp", "platform/d3d/gl/GlExecutor.h", true, false},
      {"platform/d3d/runtime9/Device9.cpp", "platform/d3d/core/Executor.h", true, true},
      {"tests/platform/d3d/DeviceTest.cpp", "platform/d3d/core/Executor.h", true, true},
      // Library headers only where the library is used.
      {"platform/win32/User32.cpp", "SDL.h", false, true},
      {"platform/win32/WindowRecords.h", "SDL.h", false, true},
      {"engine/window/KWindow.cpp", "SDL.h", false, false},
      {"engine/window/KWindow.cpp", "SDL2/SDL_events.h", false, false},
      {"tests/engine/gl/KWindowGLTest.cpp", "SDL.h", false, false},
      {"tests/platform/win32/WindowTest.cpp", "SDL.h", false, true},
      {"tests/support/WindowInput.cpp", "SDL.h", false, true},
      {"tests/support/WindowInput.h", "SDL.h", false, false},
      {"engine/gl/KWindowGL.cpp", "GL/gl.h", false, true},
      {"platform/wgl/Wgl.cpp", "GL/glext.h", false, true},
      {"platform/d3d/gl/GlExecutor.cpp", "GL/gl.h", false, true},
      {"engine/d3d9/KGraphicD3D9.cpp", "GL/gl.h", false, false},
      {"tests/engine/gl/DrawTest.cpp", "GL/gl.h", false, true},
      {"engine/window/KWindow.cpp", "GL/gl.h", false, false},
      {"framework/graphics/Graphics.cpp", "GL/gl.h", false, false},
      {"platform/win32/User32.cpp", "GL/gl.h", false, false},
      {"tests/framework/graphics/GraphicsPixelsTest.cpp", "GL/gl.h", false, false},
      {"tests/support/PixelReadback.cpp", "GL/gl.h", false, true},
      {"engine/images/KImageHandlerPng.h", "png.h", false, true},
      {"engine/text/KText.cpp", "png.h", false, false},
      {"tests/engine/images/JpegTest.cpp", "jpeglib.h", false, true},
      {"engine/video/KVideo.cpp", "theora/theora.h", false, true},
      {"engine/sound/KSound.cpp", "theora/theora.h", false, false},
      {"engine/sound/KSoundSystem.h", "vorbis/vorbisfile.h", false, true},
      {"engine/text/KTrueText.cpp", "ft2build.h", false, true},
      {"engine/text/KTrueText.cpp", "FT_FREETYPE_H", false, true},
      {"framework/fonts/PlumoFont.cpp", "ft2build.h", false, false},
      {"platform/mci/Mci.cpp", "mpg123.h", false, true},
      {"engine/sound/KSound.cpp", "mpg123.h", false, false},
      {"tests/game/datatree/DataTreeFiles.cpp", "mpg123.h", false, true},
      {"tests/game/club/ClubTest.cpp", "mpg123.h", false, false},
      {"game/data/Tables.cpp", "json/json.h", false, true},
      {"game/data/Tables.h", "json/json.h", false, false},
      {"framework/util/Buffer.cpp", "json/json.h", false, false},
      {"bench/batch_gl.cpp", "SDL.h", false, true},
      {"tools/make_test_video.cpp", "theora/theoraenc.h", false, true},
      {"engine/core/KResource.cpp", "unistd.h", false, true},
  };
  for (const Case& c : cases) {
    // No header uses are passed, so the rule for headers that pull in a sealed library plays no
    // part here; the next test covers it.
    const std::string reason = IncludeRules::verdict(c.file, c.include, c.quoted);
    EXPECT_EQ(reason.empty(), c.allowed) << c.file << " includes " << c.include << ": " << reason;
  }
}

// A header that includes SDL or FreeType is as private as they are: their include folders reach
// only the targets that link them.
TEST(IncludeRules, HeadersThatIncludeAPrivateLibraryArePrivateToo) {
  // The names must be spelled as in the library table, since verdict passes over a name it does
  // not find there.
  const std::vector<std::string> sdl = {"SDL"};
  // The layers alone would allow this, as platform lies below engine. The refusal comes from SDL
  // being sealed: engine/gl/ is not among its places, and neither is tests/engine/gl/.
  EXPECT_NE(IncludeRules::verdict("tests/engine/gl/KWindowGLTest.cpp",
                                  "platform/win32/WindowRecords.h", true, sdl),
            "");
  // The same header and the same uses are fine from platform/wgl/, because SDL's place is the
  // whole of platform/.
  EXPECT_EQ(
      IncludeRules::verdict("platform/wgl/Wgl.cpp", "platform/win32/WindowRecords.h", true, sdl),
      "");
  // OpenGL's headers sit on the system path: a header that includes them is not sealed.
  EXPECT_EQ(IncludeRules::verdict("engine/window/KRendererFactory.cpp", "engine/gl/KWindowGL.h",
                                  true, {"OpenGL"}),
            "");

  testsupport::TempFolder tree;
  // Allowed in itself, but it makes the scan record that this header uses SDL, which then counts
  // against files outside SDL's places that include it.
  tree.write("platform/win32/Records.h", "#pragma once\n#include <SDL.h>\n");
  tree.write("platform/win32/Records.cpp", "#include \"platform/win32/Records.h\"\n");
  // The spaces around the # on the third line check that the scan still sees the directive, and
  // the comment and <vector> before it check that lines are counted from 1 and unknown headers
  // pass.
  tree.write("engine/window/KWindow.cpp",
             "// a comment\n#include <vector>\n  #  include \"platform/win32/Records.h\"\n"
             "#include \"framework/util/Buffer.h\"\n");
  // Would be a breach if it were scanned, since SDL has no place there; the count below shows that
  // tests/fixtures/ is left out.
  tree.write("tests/fixtures/fuzz/seed.c", "#include <SDL.h>\n");
  const auto violations = IncludeRules::scanTree(tree.path());
  // Stops the test here on a wrong count, because the lines below index both elements.
  ASSERT_EQ(violations.size(), 2u);
  EXPECT_EQ(violations[0].file, "engine/window/KWindow.cpp");
  EXPECT_EQ(violations[0].line, 3);
  EXPECT_EQ(violations[0].include, "platform/win32/Records.h");
  EXPECT_EQ(violations[1].line, 4);
  EXPECT_EQ(violations[1].include, "framework/util/Buffer.h");
}

}  // namespace
}  // namespace includecheck
