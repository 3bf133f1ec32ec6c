#!/usr/bin/env python3
# Draws the greybox textures of "Intro" (tileable 256 x 256 PNGs, no third-party images):
#   python3 tools/textures/intro_textures.py data/textures
# intro_planks (floorboards), intro_wallpaper (striped, stained), intro_plaster (ceilings, study),
# intro_wood (doors, furniture), intro_tiles (kitchen floor). Pure Python: a PNG writer and value noise.
import zlib, struct, random, math, sys
out = sys.argv[1]
def png(path, w, h, px):
    raw = b''.join(b'\x00' + bytes(px[y*w*3:(y+1)*w*3]) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)
def clamp(v): return max(0, min(255, int(v)))
def vnoise(seed, n):
    r = random.Random(seed); return [r.random() for _ in range(n)]
# value noise on a tiling grid
def tnoise(x, y, g, w, h, tab, gs):
    fx, fy = x / w * gs, y / h * gs
    x0, y0 = int(fx) % gs, int(fy) % gs
    x1, y1 = (x0 + 1) % gs, (y0 + 1) % gs
    tx, ty = fx - int(fx), fy - int(fy)
    tx, ty = tx*tx*(3-2*tx), ty*ty*(3-2*ty)
    a = tab[y0*gs+x0]; b = tab[y0*gs+x1]; c = tab[y1*gs+x0]; d = tab[y1*gs+x1]
    return (a*(1-tx)+b*tx)*(1-ty) + (c*(1-tx)+d*tx)*ty
W = H = 256
# floor planks: 8 planks across, grain along x, seams, varied tone
r = random.Random(7); px = []
tab = vnoise(1, 32*32); tab2 = vnoise(2, 8*8)
tones = [r.uniform(0.75, 1.1) for _ in range(8)]
offs = [r.randint(0, W) for _ in range(8)]
for y in range(H):
    p = y * 8 // H
    for x in range(W):
        gx = (x + offs[p]) % W
        grain = tnoise(gx, y*6, 0, W, H, tab, 32)
        big = tnoise(x, y, 0, W, H, tab2, 8)
        v = (150 + 60*grain + 30*big) * tones[p]
        if y % (H//8) in (0, 1): v *= 0.35
        if (gx % 128) in (0, 1): v *= 0.45
        px += [clamp(v*0.80), clamp(v*0.60), clamp(v*0.42)]
png(f'{out}/intro_planks.png', W, H, px)
# wallpaper: faded vertical stripes with a small lozenge pattern and damp stains
px = []; tab = vnoise(3, 16*16); tab3 = vnoise(4, 64*64)
for y in range(H):
    for x in range(W):
        stripe = 1.0 if (x // 16) % 2 == 0 else 0.9
        cx, cy = (x % 32) - 16, (y % 32) - 16
        loz = 0.88 if abs(cx) + abs(cy) < 7 and (x // 32 + y // 32) % 2 == 0 else 1.0
        stain = tnoise(x, y, 0, W, H, tab, 16)
        stain = 1.0 - max(0.0, stain - 0.68) * 0.9
        fine = 0.95 + 0.1 * tnoise(x, y, 0, W, H, tab3, 64)
        v = 200 * stripe * loz * stain * fine
        px += [clamp(v*0.86), clamp(v*0.82), clamp(v*0.70)]
png(f'{out}/intro_wallpaper.png', W, H, px)
# plaster: grey, blotchy, a few cracks
px = []; tab = vnoise(5, 16*16); tab3 = vnoise(6, 64*64)
cr = random.Random(9); cracks = set()
for _ in range(3):
    x, y = cr.randint(0, W-1), cr.randint(0, H-1)
    for _ in range(120):
        cracks.add((x % W, y % H)); x += cr.choice((-1, 0, 1, 1)); y += cr.choice((-1, 0, 1))
for y in range(H):
    for x in range(W):
        v = 170 + 40 * tnoise(x, y, 0, W, H, tab, 16) + 20 * tnoise(x, y, 0, W, H, tab3, 64)
        if (x, y) in cracks: v *= 0.5
        px += [clamp(v), clamp(v*0.98), clamp(v*0.94)]
png(f'{out}/intro_plaster.png', W, H, px)
# wood for doors and furniture: vertical grain
px = []; tab = vnoise(8, 32*32)
for y in range(H):
    for x in range(W):
        g = tnoise(x*5, y, 0, W, H, tab, 32)
        v = 140 + 80 * g
        if x % 128 in (0, 1, 2): v *= 0.5
        px += [clamp(v*0.72), clamp(v*0.52), clamp(v*0.36)]
png(f'{out}/intro_wood.png', W, H, px)
# kitchen floor: worn black and white tiles
px = []; tab = vnoise(10, 32*32)
for y in range(H):
    for x in range(W):
        t = ((x // 32) + (y // 32)) % 2
        v = 200 if t == 0 else 70
        v *= 0.9 + 0.15 * tnoise(x, y, 0, W, H, tab, 32)
        if x % 32 in (0, 31) or y % 32 in (0, 31): v = 110
        px += [clamp(v), clamp(v*0.97), clamp(v*0.92)]
png(f'{out}/intro_tiles.png', W, H, px)
