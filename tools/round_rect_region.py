"""Rows of the window region that CreateRoundRectRgn makes, as inclusive spans.

The system rasterises each corner as one quadrant of an ellipse with an
error-driven walk (one step at a time in x or y, keeping the error term of the
implicit ellipse small), and leaves out the rectangle's last column and row.
The dialog's face must be black exactly outside this shape, so the art
generator and the art check both draw on it; the Win32 tests compare it with
the live region.
"""


def round_rect_spans(left, top, right, bottom, ellipse_width, ellipse_height):
    """Return {row: (first_x, last_x)} for CreateRoundRectRgn with these arguments."""
    right -= 1  # the region stops one short of the right and bottom edges
    bottom -= 1
    width = min(right - left, abs(ellipse_width))
    height = min(bottom - top, abs(ellipse_height))
    if width < 2 or height < 2:
        return {y: (left, right - 1) for y in range(top, bottom)}

    # Walk the lower right quadrant of a (width-1) x (height-1) ellipse from
    # its widest row downwards, noting how far each row is drawn in.
    a, b = width - 1, height - 1
    odd = b % 2
    step_x = 4 * b * b * (1 - a)
    step_y = 4 * a * a * (1 + odd)
    err = step_x + step_y + a * a * odd
    inset_x, row = 0, height // 2
    inset_by_row = {row: 0}
    while inset_x <= width // 2:
        twice = 2 * err
        if twice >= step_x:
            inset_x += 1
            step_x += 8 * b * b
            err += step_x
        if twice <= step_y:
            row += 1
            step_y += 8 * a * a
            err += step_y
            inset_by_row[row] = inset_x

    spans = {}
    half = height // 2
    for y in range(top, bottom):
        inset = 0
        if y < top + half:  # upper corners mirror the lower walk
            inset = inset_by_row[b - (y - top)]
        else:
            i = y - (bottom - height)
            if half < i < height:
                inset = inset_by_row[i]
        spans[y] = (left + inset, right - 1 - inset)
    return spans


def inside_mask(width, height, spans):
    """A width x height grid of booleans: True where the region covers the pixel."""
    mask = [[False] * width for _ in range(height)]
    for y, (x0, x1) in spans.items():
        if 0 <= y < height:
            for x in range(max(x0, 0), min(x1, width - 1) + 1):
                mask[y][x] = True
    return mask
