#!/usr/bin/env python3
"""Copies the content to OUT with the HUD's full-screen root catching the pointer,
so that it covers the hunt's own buttons (for the runner's sweep to find).

Usage: cover_hunt_buttons.py CONTENT OUT
"""
import json
import os
import shutil
import sys

content, out = sys.argv[1], sys.argv[2]
shutil.rmtree(out, ignore_errors=True)
shutil.copytree(content, out)
path = os.path.join(out, "templates", "Screens", "HUDCollectionMenu.json")
with open(path, encoding="utf-8") as f:
    hud = json.load(f)
for component in hud["components"]:
    if component["type"] == "Image":
        component["m_RaycastTarget"] = True
with open(path, "w", encoding="utf-8") as f:
    json.dump(hud, f, indent=2)
