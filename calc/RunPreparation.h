#pragma once

/// Puts the fixed entities into descending order of their scores: 10 per coefficient that is not
/// 0; an entity of one coefficient, when it is 1.0, 11 in problem column 3, 10 in column 2, 19 in
/// column 1, else 13. Entities of equal score end in the reverse of their former order.
void OrderFixedEntities();

/// What the problem takes before its engine input is written, once its checks have passed: model
/// 2's solids concentration from the Fe(3+) total, and the fixed entities in their order.
void PrepareProblemForRun();
