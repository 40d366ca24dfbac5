#include "GeoGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace semprill {

namespace {

// Cells 0.3 degrees wide: the diagonal (0.424) is under the radius, and two
// points within the radius lie at most two cells apart on each axis.
constexpr double kCell = 0.3;
constexpr int kReach = 2;
// Cell numbers are clamped so that any finite float maps to an integer;
// clamping only puts far-apart points into one cell, which stays correct.
constexpr double kMaxCell = 1e15;

// The float distance differs from the exact one by a few units in the last
// place of a float (relative 2.4e-7 at most, overflow only ever making it
// larger). Bounds computed in double decide whole cells only with a margin
// far beyond that; anything closer is settled point by point.
constexpr double kMargin = 1e-6;
const double kRadius = static_cast<double>(GeoGrid::radius);

bool surelyWithin(double exactDistance)
{
    return exactDistance * (1.0 + kMargin) <= kRadius;
}

bool surelyBeyond(double exactDistance)
{
    return exactDistance * (1.0 - kMargin) > kRadius;
}

bool isFinite(const myPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

std::int64_t cellOf(float v)
{
    const double c = std::floor(static_cast<double>(v) / kCell);
    return static_cast<std::int64_t>(std::clamp(c, -kMaxCell, kMaxCell));
}

struct Box
{
    double minX, maxX, minY, maxY;
};

// Distance from a gap on one axis: 0 when the ranges overlap.
double gap(double minA, double maxA, double minB, double maxB)
{
    return std::max({0.0, minB - maxA, minA - maxB});
}

double nearestDistance(const Box& a, const Box& b)
{
    return std::hypot(gap(a.minX, a.maxX, b.minX, b.maxX), gap(a.minY, a.maxY, b.minY, b.maxY));
}

double farthestDistance(const Box& a, const Box& b)
{
    const double dx = std::max(a.maxX, b.maxX) - std::min(a.minX, b.minX);
    const double dy = std::max(a.maxY, b.maxY) - std::min(a.minY, b.minY);
    return std::hypot(dx, dy);
}

double pointToBox(const myPoint& p, const Box& b)
{
    const double x = p.x, y = p.y;
    return std::hypot(gap(x, x, b.minX, b.maxX), gap(y, y, b.minY, b.maxY));
}

// Union-find over point indices, by size with path halving.
class Components
{
public:
    explicit Components(std::size_t n)
        : m_parent(n)
        , m_size(n, 1)
    {
        std::iota(m_parent.begin(), m_parent.end(), 0);
    }

    int find(int i)
    {
        while (m_parent[i] != i) {
            m_parent[i] = m_parent[m_parent[i]];
            i = m_parent[i];
        }
        return i;
    }

    void join(int a, int b)
    {
        a = find(a);
        b = find(b);
        if (a == b)
            return;
        if (m_size[a] < m_size[b])
            std::swap(a, b);
        m_parent[b] = a;
        m_size[a] += m_size[b];
    }

private:
    std::vector<int> m_parent;
    std::vector<int> m_size;
};

struct Cell
{
    std::int64_t cx = 0, cy = 0;
    std::size_t begin = 0, end = 0; // range in the sorted index list
    Box box{};
    bool joined = false;            // all its points are in one component
};

class GridIndex
{
public:
    explicit GridIndex(const std::vector<myPoint>& points)
        : m_points(points)
        , m_components(points.size())
    {
    }

    std::vector<int> run()
    {
        buildCells();
        for (Cell& cell : m_cells)
            joinInside(cell);
        for (std::size_t c = 0; c < m_cells.size(); ++c)
            joinWithLaterCells(c);
        return numbers();
    }

private:
    void buildCells()
    {
        for (std::size_t i = 0; i < m_points.size(); ++i)
            if (isFinite(m_points[i]))
                m_order.push_back(static_cast<int>(i));
        m_cellX.resize(m_points.size());
        m_cellY.resize(m_points.size());
        for (int i : m_order) {
            m_cellX[i] = cellOf(m_points[i].x);
            m_cellY[i] = cellOf(m_points[i].y);
        }
        std::sort(m_order.begin(), m_order.end(), [this](int a, int b) {
            if (m_cellX[a] != m_cellX[b])
                return m_cellX[a] < m_cellX[b];
            if (m_cellY[a] != m_cellY[b])
                return m_cellY[a] < m_cellY[b];
            return a < b;
        });
        for (std::size_t k = 0; k < m_order.size(); ++k) {
            const int i = m_order[k];
            const myPoint& p = m_points[i];
            if (m_cells.empty() || m_cells.back().cx != m_cellX[i] || m_cells.back().cy != m_cellY[i]) {
                Cell cell;
                cell.cx = m_cellX[i];
                cell.cy = m_cellY[i];
                cell.begin = k;
                cell.box = {p.x, p.x, p.y, p.y};
                m_cells.push_back(cell);
            }
            Cell& cell = m_cells.back();
            cell.end = k + 1;
            cell.box.minX = std::min<double>(cell.box.minX, p.x);
            cell.box.maxX = std::max<double>(cell.box.maxX, p.x);
            cell.box.minY = std::min<double>(cell.box.minY, p.y);
            cell.box.maxY = std::max<double>(cell.box.maxY, p.y);
        }
    }

    void joinInside(Cell& cell)
    {
        const int first = m_order[cell.begin];
        if (surelyWithin(farthestDistance(cell.box, cell.box))) {
            for (std::size_t k = cell.begin + 1; k < cell.end; ++k)
                m_components.join(first, m_order[k]);
            cell.joined = true;
            return;
        }
        // Only a clamped cell of far-off points gets here: pair by pair.
        for (std::size_t a = cell.begin; a < cell.end; ++a)
            for (std::size_t b = a + 1; b < cell.end; ++b)
                joinIfNear(m_order[a], m_order[b]);
    }

    bool joinIfNear(int a, int b)
    {
        if (m_components.find(a) == m_components.find(b))
            return false;
        if (!GeoGrid::withinRadius(m_points[a], m_points[b]))
            return false;
        m_components.join(a, b);
        return true;
    }

    // Each unordered pair of nearby cells once: the later cells in sort order.
    void joinWithLaterCells(std::size_t c)
    {
        const Cell& cell = m_cells[c];
        for (int dx = 0; dx <= kReach; ++dx) {
            const std::int64_t cx = cell.cx + dx;
            const std::int64_t fromY = dx == 0 ? cell.cy + 1 : cell.cy - kReach;
            const std::int64_t toY = cell.cy + kReach;
            auto it = std::lower_bound(m_cells.begin(), m_cells.end(), std::make_pair(cx, fromY),
                                       [](const Cell& k, const std::pair<std::int64_t, std::int64_t>& key) {
                                           return k.cx < key.first || (k.cx == key.first && k.cy < key.second);
                                       });
            for (; it != m_cells.end() && it->cx == cx && it->cy <= toY; ++it)
                joinCells(cell, *it);
        }
    }

    void joinCells(const Cell& a, const Cell& b)
    {
        const bool whole = a.joined && b.joined;
        if (whole && m_components.find(m_order[a.begin]) == m_components.find(m_order[b.begin]))
            return;
        if (surelyBeyond(nearestDistance(a.box, b.box)))
            return;
        if (whole && surelyWithin(farthestDistance(a.box, b.box))) {
            m_components.join(m_order[a.begin], m_order[b.begin]);
            return;
        }
        // Only the points that can reach the other cell at all take part, and
        // for each of them only the partners within the radius in longitude.
        const std::vector<int> nearA = reaching(a, b.box);
        std::vector<int> nearB = reaching(b, a.box);
        std::sort(nearB.begin(), nearB.end(), [this](int i, int j) { return m_points[i].x < m_points[j].x; });
        const double reach = kRadius * (1.0 + kMargin);
        for (int i : nearA) {
            const double x = m_points[i].x;
            auto j = std::lower_bound(nearB.begin(), nearB.end(), x - reach,
                                      [this](int k, double value) { return m_points[k].x < value; });
            for (; j != nearB.end() && m_points[*j].x <= x + reach; ++j)
                if (joinIfNear(i, *j) && whole)
                    return; // both cells are single components: one link joins them
        }
    }

    std::vector<int> reaching(const Cell& cell, const Box& other) const
    {
        std::vector<int> out;
        for (std::size_t k = cell.begin; k < cell.end; ++k)
            if (!surelyBeyond(pointToBox(m_points[m_order[k]], other)))
                out.push_back(m_order[k]);
        return out;
    }

    std::vector<int> numbers()
    {
        std::vector<int> result(m_points.size(), 0);
        std::vector<int> numberOfRoot(m_points.size(), 0);
        int next = 0;
        for (std::size_t i = 0; i < m_points.size(); ++i) {
            if (!isFinite(m_points[i]))
                continue;
            int& number = numberOfRoot[m_components.find(static_cast<int>(i))];
            if (number == 0)
                number = ++next;
            result[i] = number;
        }
        return result;
    }

    const std::vector<myPoint>& m_points;
    Components m_components;
    std::vector<int> m_order; // finite points, sorted by cell
    std::vector<std::int64_t> m_cellX, m_cellY;
    std::vector<Cell> m_cells;
};

} // namespace

float GeoGrid::distance(const myPoint& a, const myPoint& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool GeoGrid::withinRadius(const myPoint& a, const myPoint& b)
{
    return distance(a, b) <= radius;
}

std::vector<int> GeoGrid::groupNumbers(const std::vector<myPoint>& points)
{
    return GridIndex(points).run();
}

} // namespace semprill
