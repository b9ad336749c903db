"""What the arcade games' rules predict for the end-to-end cases, in the
games' own single-precision arithmetic:
  bustout_first_brick(level_tga, x)  the step at which a ball launched from a
      paddle under the cursor's x first breaks a brick of the level image,
      the brick's row, column and rectangle, and the step at which it falls
      out of the screen;
  ssd_first_asteroid(records)        the screen point and points of the
      asteroid that a level's first step spawns from the sequence's seed 0."""
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def _bits(x):
    return struct.unpack('<i', struct.pack('<f', x))[0]


def _float(i):
    return struct.unpack('<f', struct.pack('<i', i))[0]


def rsqrt(x):
    """The brick-breaker's inverse square root: the bit trick, one Newton step."""
    y = _float(0x5F3759DF - (_bits(f32(x)) >> 1))
    t = f32(f32(f32(0.5 * x) * y) * y)
    return f32(y * f32(1.5 - t))


def _cells(level_tga):
    """The 9 x 12 level's RGBA cells, top row first, from a 32-bit TGA."""
    width, height = level_tga[12] | level_tga[13] << 8, level_tga[14] | level_tga[15] << 8
    top_down = level_tga[17] & 0x20
    assert (width, height) == (9, 12) and level_tga[2] == 2 and level_tga[16] == 32
    cells = []
    for row in range(12):
        file_row = row if top_down else 11 - row
        for column in range(9):
            b, g, r, a = level_tga[18 + (file_row * 9 + column) * 4:][:4]
            cells.append((r, g, b, a))
    return cells


def bustout_bricks(level_tga):
    """(row, column, left, top, right, bottom, rgba) of every brick."""
    cells = _cells(level_tga)
    bricks = []
    y = f32(24.0)
    for row in range(12):
        x = f32(11.0)
        for column in range(9):
            cell = cells[row * 9 + column]
            if cell[3]:
                bricks.append((row, column, x, y, f32(x + f32(68.777779)), f32(y + f32(21.333334)), cell))
            x = f32(x + f32(68.777779))
        y = f32(y + f32(21.333334))
    return bricks


def _hits_below(brick, px, py, vx, vy):
    _, _, left, top, right, bottom, _ = brick
    if not (vy < 0 and py > bottom):
        return False
    if left < px < right:
        return f32(py - bottom) < 12
    dx = f32(px - left) if px <= left else f32(px - right)
    dy = f32(py - bottom)
    sq = f32(f32(dx * dx) + f32(dy * dy))
    return abs(dx) < abs(dy) and f32(sq * rsqrt(sq)) < 12


def bustout_first_brick(level_tga, cursor_x):
    """(step, row, column, rectangle, fall step) of a ball launched at speed
    250 from a paddle under cursor_x, rising straight to the board."""
    r = rsqrt(f32(f32(1 * 1) + f32(2 * 2)))
    vx, vy = f32(f32(1 * r) * 250), f32(f32(-2 * r) * 250)
    step_seconds = f32(0.016)
    px, py = f32(cursor_x), f32(430)
    bricks = bustout_bricks(level_tga)
    hit = None
    for step in range(1, 2000):
        if py > 480:
            assert hit, "the ball fell before it broke a brick"
            return hit + (step,)
        cx, cy = f32(px + 12), f32(py + 12)
        assert 8 <= px <= 608 and py >= 20, "the ball reached a wall first"
        if hit is None:
            for brick in bricks:
                if _hits_below(brick, cx, cy, vx, vy):
                    hit = (step, brick[0], brick[1], brick[2:6])
                    vy = -vy
                    break
        px, py = f32(px + f32(vx * step_seconds)), f32(py + f32(vy * step_seconds))
    raise AssertionError("no brick and no fall")


class _Sequence:
    def __init__(self):
        self.seed = 0

    def draw(self):
        self.seed = (self.seed * 69069 + 1) & 0xffffffff
        return self.seed & 0x7fff

    def below(self, n):
        return self.draw() % n if n else 0


def ssd_first_asteroid(level, asteroid, steps):
    """The screen point of the first level's first asteroid after it moved
    for steps - 1 steps of 16 ms, its effective hit radius there and its
    points; level is (spawnMargin, rescues), asteroid the record's eleven
    numbers as the definition writes them."""
    speed_min, speed_max, size_min, size_max, spin_min, spin_max = asteroid[:6]
    points = int(asteroid[10])
    margin = 2 * level[0]
    seq = _Sequence()
    x = -320 - margin + seq.below(int(640 + margin))
    y = -240 - margin + seq.below(int(480 + margin))
    speed = speed_min + seq.below(int(speed_max - speed_min))
    size = size_min + seq.below(int(size_max - size_min))
    z = 3000 - speed * 0.016 * (steps - 1)
    d = 320 + z
    return 320 * x / d + 319.5, -320 * y / d + 239.5, (1 + (100 - d) / 3900) * 0.3 * size, points
