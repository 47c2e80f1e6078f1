#!/usr/bin/env python3
"""Writes the save fixtures of the tests, built from the documented byte layout
with Python's hashlib and the openssl command line tool only, so that the game's
reader is checked against files it did not write itself.

Run from anywhere: python3 tests/data/make_save_fixtures.py
"""
import hashlib
import os
import struct
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
SUFFIX = ", Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
PASS_KEY = "fixture-pass-key"
IV = bytes(range(0x10, 0x20))
T_FOUND = 639333864000000000      # 2026-12-20T18:00:00
T_SANTA = 639338184000000000      # 2026-12-25T18:00:00
T_SNOW = 639336456000000000       # 2026-12-23T18:00:00


def s(text):
    data = text.encode()
    assert len(data) < 128
    return bytes([len(data)]) + data


def i32(v):
    return struct.pack("<i", v)


def i64(v):
    return struct.pack("<q", v)


def b(v):
    return bytes([1 if v else 0])


def table(name):
    return i32(1) + i32(0) + s(name + SUFFIX) + i32(0)


def user_save(version):
    consts = {k: (0, False, False) for k in range(21)}
    consts[2] = (T_FOUND, True, True)
    consts[16] = (T_SANTA, True, False)
    colls = {k: (0, False) for k in range(21)}
    colls[5] = (T_SNOW, True)
    out = i32(0) + s("UserSave" + SUFFIX) + i32(version) + b(True)
    out += table("ConstellationData") + i32(21)
    out += b"".join(i32(k) + i32(0) + i64(t) + b(f) + b(n) for k, (t, f, n) in consts.items())
    out += table("CollectableData") + i32(21)
    out += b"".join(i32(k) + i32(0) + i64(t) + b(c) for k, (t, c) in colls.items())
    out += b(True)  # mTutoAlreadyShown
    if version >= 1:
        out += b(True) + b(True) + b(True)  # small, big description shown, big contest completed
    if version >= 2:
        out += b(True) + i32(3)  # contest first access shown, 3 chances
        out += table("RewardData") + i32(5)
        out += b"".join(i32(k) + i32(0) + i32(2 if k == 1 else 0) for k in range(5))
    return out


def plain_container(content):
    return struct.pack("<hh", 1, 0) + content


def encrypted_container(content, layout=1):
    key = hashlib.pbkdf2_hmac("sha1", PASS_KEY.encode(), IV, 1093, 32)
    digest = (hashlib.sha256 if layout == 1 else hashlib.sha1)(content + key).digest()
    cipher = subprocess.run(["openssl", "enc", "-aes-256-cbc", "-K", key.hex(), "-iv", IV.hex()],
                            input=content, capture_output=True, check=True).stdout
    return struct.pack("<hhiii", layout, 1, 1093, 256, 16) + IV + i32(len(digest)) + digest + cipher


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


v2 = user_save(2)
assert len(v2) == 1203
write("save_v2_plain.foo", plain_container(v2))
write("save_v2_encrypted.foo", encrypted_container(v2))
write("save_v2_layout0.foo", encrypted_container(v2, layout=0))
write("save_v1_plain.foo", plain_container(user_save(1)))
write("save_v0_encrypted.foo", encrypted_container(user_save(0)))
