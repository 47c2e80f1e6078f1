#!/usr/bin/env python3
"""scripts/check-layers on small trees: a clean one passes, and each planted
include (a backend from game code, written plainly or relatively, an upward
relative include inside the game, a loop of engine folders) fails naming its file."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check-layers")

# A tree with one file in each layer, every include allowed.
CLEAN = {
    "engine/core/Object.h": "#pragma once\n",
    "engine/world/World.h": '#include "engine/core/Object.h"\n',
    "engine/render/Renderer.h": '#include "engine/world/World.h"\n',
    "engine/ui/UiSystem.h": '#include "engine/render/Renderer.h"\n',
    "engine/backend/Backend.h": '#include "engine/world/World.h"\n',
    "engine/backend/sdl/SdlWindow.h": '#include "engine/backend/Backend.h"\n',
    "engine/backend/headless/HeadlessBackend.h": '#include "../Backend.h"\n',
    "game/base/EScreen.h": '#include "engine/ui/UiSystem.h"\n',
    "game/menus/MainMenu.cpp": '#include "../base/EScreen.h"\n',
    "game/flow/Game.h": '#include "game/menus/MainMenu.cpp"\n',
    "app/App.cpp": '#include "engine/backend/sdl/SdlWindow.h"\n#include "game/flow/Game.h"\n',
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        result = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return result.returncode, result.stderr


class CheckLayers(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        status, errors = run(CLEAN)
        self.assertEqual(status, 0, errors)

    def test_each_planted_include_fails_naming_its_file(self):
        cases = [
            ("a backend included from the game", "game/menus/Menu.cpp",
             '#include "engine/backend/sdl/SdlWindow.h"\n', "only the programs"),
            ("a backend included relatively", "game/menus/Menu.cpp",
             '#include "../../engine/backend/headless/HeadlessBackend.h"\n', "only the programs"),
            ("the game's flow included relatively from below", "game/menus/Menu.cpp",
             '#include "../flow/Game.h"\n', "a layer above"),
            ("a loop of engine folders", "engine/render/Renderer.cpp",
             '#include "engine/ui/UiSystem.h"\n', "include loop between folders: engine/render <-> engine/ui"),
        ]
        for name, path, text, message in cases:
            with self.subTest(name):
                status, errors = run({**CLEAN, path: text})
                self.assertEqual(status, 1, errors)
                self.assertIn(message, errors)
                if "loop" not in message:
                    self.assertIn(path + ": includes", errors)

    def test_the_checkout_passes(self):
        result = subprocess.run([sys.executable, SCRIPT, ROOT], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
