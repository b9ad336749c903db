// The figures' constraint solves against dense systems and their limits.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/physics/AFConstraint_Contact.h"
#include "game/physics/AFConstraint_Fixed.h"
#include "game/physics/AFConstraint_Slider.h"
#include "game/physics/AFConstraint_Spring.h"
#include "lib/core/WorkMemory.h"
#include "tests/game/physics/AFTest.h"

namespace {

const float dt = 0.016f;

// Hands the problem on and keeps what it was given; or fails.
class axRecordingLCP : public axLCP {
public:
	bool Solve(axMatX &a, axVecX &x, const axVecX &b, const axVecX &lo, const axVecX &hi,
		const int *boxIndex) override {
		A = a;
		box.assign(boxIndex, boxIndex + a.GetNumRows());
		if (fail) {
			return false;
		}
		return inner->Solve(a, x, b, lo, hi, boxIndex);
	}
	bool fail = false;
	axMatX A;
	std::vector<int> box;
	std::unique_ptr<axLCP> inner{ axLCP::AllocSymmetric() };
};

// Every row of the constraints as one dense system over all bodies.
struct DenseRows {
	std::vector<const axAFConstraint *> rowConstraint;
	std::vector<int> rowOf;
	int bodies = 0;
	axMatX J;      // rows x 6 bodies
	axMatX invM;   // block diagonal
	axVecX accel;  // M⁻¹ F + v / dt
};

DenseRows Gather(const axPhysics_AF *af, const std::vector<const axAFConstraint *> &constraints) {
	DenseRows d;
	for (const axAFConstraint *c : constraints) {
		for (int r = 0; r < c->Rows(); r++) {
			d.rowConstraint.push_back(c);
			d.rowOf.push_back(r);
		}
	}
	const int n = static_cast<int>(d.rowOf.size());
	d.bodies = af->GetNumBodies();
	d.J.SetSize(n, 6 * d.bodies);
	d.J.Zero();
	d.invM.SetSize(6 * d.bodies, 6 * d.bodies);
	d.invM.Zero();
	d.accel.SetSize(6 * d.bodies);
	for (int i = 0; i < d.bodies; i++) {
		const axAFBody *b = af->GetBody(i);
		for (int r = 0; r < 6; r++) {
			float a = b->current->spatialVelocity[r] / dt;
			for (int c = 0; c < 6; c++) {
				d.invM[6 * i + r][6 * i + c] = b->inverseMassMatrix[r][c];
				a += b->inverseMassMatrix[r][c] * b->current->externalForce[c];
			}
			d.accel[6 * i + r] = a;
		}
	}
	for (int i = 0; i < n; i++) {
		const axAFConstraint *c = d.rowConstraint[i];
		const int b1 = af->GetBodyId(c->body1);
		for (int k = 0; k < 6; k++) {
			d.J[i][6 * b1 + k] = c->jacobian1[d.rowOf[i]][k];
		}
		if (c->body2) {
			const int b2 = af->GetBodyId(c->body2);
			for (int k = 0; k < 6; k++) {
				d.J[i][6 * b2 + k] += c->jacobian2[d.rowOf[i]][k];
			}
		}
	}
	return d;
}

// A = J M⁻¹ Jᵀ and b = -(J accel + (b1 + b2) / dt).
void System(const DenseRows &d, axMatX &A, axVecX &b) {
	const int n = d.J.GetNumRows(), m = d.J.GetNumColumns();
	A.SetSize(n, n);
	b.SetSize(n);
	for (int i = 0; i < n; i++) {
		const axAFConstraint *c = d.rowConstraint[i];
		float rhs = (c->bias1[d.rowOf[i]] + (c->body2 ? c->bias2[d.rowOf[i]] : 0.0f)) / dt;
		for (int k = 0; k < m; k++) {
			rhs += d.J[i][k] * d.accel[k];
		}
		b[i] = -rhs;
		for (int j = 0; j < n; j++) {
			float s = 0.0f;
			for (int k = 0; k < m; k++) {
				for (int l = 0; l < m; l++) {
					s += d.J[i][k] * d.invM[k][l] * d.J[j][l];
				}
			}
			A[i][j] = s;
		}
	}
}

// Within rel of the largest force of the problem.
void ExpectClose(float got, float want, float rel, float largest, const std::string &what) {
	EXPECT_NEAR(got, want, rel * std::max(1.0f, largest)) << what;
}

float Largest(const axVecX &x) {
	float m = 0.0f;
	for (int i = 0; i < x.GetSize(); i++) {
		m = std::max(m, std::fabs(x[i]));
	}
	return m;
}

class AFSolveTest : public axAFTest {
protected:
	// The body added to the figure, hung from a world point 10 above it.
	static axAFConstraint *HangFromWorld(axPhysics_AF *af, axAFBody *body) {
		af->AddBody(body);
		auto *world = new axAFConstraint_BallAndSocketJoint("world", body, nullptr);
		world->SetAnchor(body->current->origin + axVec3(0, 0, 10));
		af->AddConstraint(world);
		return world;
	}
	void SetUp() override {
		axAFTest::SetUp();
		LoadRoom();
	}
	// The step up to the primary forces; what the trees found is compared
	// with the dense solve of the equality rows, the bounded step with one
	// dense LCP of every row.
	void CompareWithDense(axPhysics_AF *af, const char *name) {
		af->BuildTrees();
		for (int i = 0; i < af->GetNumBodies(); i++) {
			axAFBody *b = af->GetBody(i);
			b->current->externalForce[2] = b->mass * gameLocal.gravity.z;
		}
		af->EvaluateContacts();
		af->SetupContactConstraints();
		af->EvaluateConstraints(dt);
		af->ApplyFriction(dt, 16.0f);
		af->AddFrameConstraintsToAuxiliary();
		for (axAFTree *t : af->GetTrees()) {
			t->Factor();
		}
		for (axAFTree *t : af->GetTrees()) {
			t->ComputePrimaryForces(dt);
		}
		std::vector<const axAFConstraint *> primary(af->GetPrimaryConstraints().begin(), af->GetPrimaryConstraints().end());
		std::vector<const axAFConstraint *> auxiliary(af->GetAuxiliaryConstraints().begin(),
			af->GetAuxiliaryConstraints().end());
		if (!primary.empty()) {
			DenseRows d = Gather(af, primary);
			axMatX A;
			axVecX b, x;
			System(d, A, b);
			x.SetSize(b.GetSize());
			ASSERT_TRUE(A.LDLT_Factor()) << name;
			A.LDLT_Solve(x, b);
			for (size_t i = 0; i < d.rowOf.size(); i++) {
				ExpectClose(d.rowConstraint[i]->multipliers[d.rowOf[i]], x[i], 1e-4f, Largest(x),
					std::string(name) + " tree row " + std::to_string(i));
			}
		}
		ASSERT_FALSE(auxiliary.empty()) << name;
		std::vector<const axAFConstraint *> all = primary;
		all.insert(all.end(), auxiliary.begin(), auxiliary.end());
		DenseRows d = Gather(af, all);
		axMatX A;
		axVecX b;
		System(d, A, b);
		const int n = A.GetNumRows();
		const int p = static_cast<int>(n - [&] {
			int rows = 0;
			for (const axAFConstraint *c : auxiliary) {
				rows += c->Rows();
			}
			return rows;
		}());
		axVecX lo(n), hi(n), x(n);
		std::vector<int> box(n, -1);
		int firstAux = p;
		for (int i = 0; i < n; i++) {
			const axAFConstraint *c = d.rowConstraint[i];
			const int r = d.rowOf[i];
			if (i < p) {
				lo[i] = -axMath::INFINITY_VALUE;
				hi[i] = axMath::INFINITY_VALUE;
				continue;
			}
			lo[i] = c->lowerBound[r];
			hi[i] = c->upperBound[r];
			A[i][i] += c->rowEpsilon[r] / dt;
			if (c->boxIndex[r] >= 0) {
				box[i] = firstAux + c->boxConstraint->firstRow + c->boxIndex[r];
			}
		}
		af->SolveAuxiliary(dt);
		std::unique_ptr<axLCP> square(axLCP::AllocSquare());
		ASSERT_TRUE(square->Solve(A, x, b, lo, hi, box.data())) << name;
		for (int i = 0; i < n; i++) {
			ExpectClose(d.rowConstraint[i]->multipliers[d.rowOf[i]], x[i], 1e-4f, Largest(x),
				std::string(name) + " row " + std::to_string(i) + " of " + d.rowConstraint[i]->GetName().Text());
		}
		af->RemoveFrameConstraintsFromAuxiliary();
	}
};

// Three boxes in the air, tumbling, the last bent past its cone.
axPhysics_AF *ChainFigure(axPhysics_AF *af, bool loop, bool world, float z = 100.0f) {
	axAFBody *b[3];
	for (int i = 0; i < 3; i++) {
		b[i] = af->GetBody(i);
		b[i]->current->spatialVelocity = axVec6(10.0f * i, -5.0f, 3.0f, 0.5f * i, 0.2f, -0.3f);
	}
	auto *j1 = new axAFConstraint_BallAndSocketJoint("j1", b[1], b[0]);
	j1->SetAnchor(axVec3(10, 128, z));
	af->AddConstraint(j1);
	if (loop) {
		// A loop of three points is not redundant: every force is defined.
		auto *j2 = new axAFConstraint_BallAndSocketJoint("j2", b[2], b[1]);
		j2->SetAnchor(axVec3(30, 128, z));
		af->AddConstraint(j2);
	} else {
		auto *j2 = new axAFConstraint_Hinge("j2", b[2], b[1]);
		j2->SetAnchor(axVec3(30, 128, z));
		j2->SetAxis(axVec3(0, 1, 0));
		j2->SetLimit(axVec3(1, 0, 0), 10.0f, axVec3(0, 0, 1));
		af->AddConstraint(j2);
	}
	if (loop) {
		auto *l = new axAFConstraint_BallAndSocketJoint("loop", b[2], b[0]);
		l->SetAnchor(axVec3(20, 128, z + 4.0f));
		af->AddConstraint(l);
	}
	if (world) {
		auto *w = new axAFConstraint_UniversalJoint("world", b[0], nullptr);
		w->SetAnchor(axVec3(-10, 128, z));
		w->SetShafts(axVec3(1, 0, 0), axVec3(-1, 0, 0));
		af->AddConstraint(w);
	}
	return af;
}

TEST_F(AFSolveTest, TreeAndBoundedStepsMatchDenseSolves) {
	struct Case {
		const char *name;
		std::function<void(axPhysics_AF *)> build;
	};
	auto three = [](axPhysics_AF *af, float z) {
		for (int i = 0; i < 3; i++) {
			af->AddBody(Box(axStr::FormatRotating("b%d", i), axVec3(8, 3, 3), axVec3(20.0f * i, 128, z)));
		}
	};
	const Case cases[] = {
		{ "chain", [&](axPhysics_AF *af) { three(af, 100); ChainFigure(af, false, false); } },
		{ "closed loop", [&](axPhysics_AF *af) { three(af, 100); ChainFigure(af, true, false); } },
		{ "bound to the world", [&](axPhysics_AF *af) { three(af, 100); ChainFigure(af, false, true); } },
		{ "contacts with friction", [&](axPhysics_AF *af) {
			 // A tilted box on one corner, sliding, under a box hung from it:
			 // one contact, so its forces are defined.
			 const axMat3 tilt = axRotation(axVec3::origin, axVec3(1, 0, 0), 20.0f).ToMat3() *
				 axRotation(axVec3::origin, axVec3(0, 1, 0), 25.0f).ToMat3();
			 const float extent = 8.0f * std::fabs(tilt[0].z) + 3.0f * std::fabs(tilt[1].z) + 3.0f * std::fabs(tilt[2].z);
			 axAFBody *low = Box("low", axVec3(8, 3, 3), axVec3(0, 128, extent + 0.5f));
			 low->current->axis = tilt;
			 low->current->spatialVelocity = axVec6(40, 10, -20, 0, 0, 0);
			 axAFBody *high = Box("high", axVec3(3, 3, 3), axVec3(0, 128, extent + 30.0f));
			 af->AddBody(low);
			 af->AddBody(high);
			 auto *j = new axAFConstraint_BallAndSocketJoint("hang", high, low);
			 j->SetAnchor(axVec3(0, 128, extent + 26.0f));
			 af->AddConstraint(j);
		 } },
		{ "welds, sliders and springs", [&](axPhysics_AF *af) {
			 // A weld and a slider in the tree, springs past their limits,
			 // tumbling in the air.
			 three(af, 100);
			 axAFBody *b[3];
			 for (int i = 0; i < 3; i++) {
				 b[i] = af->GetBody(i);
				 axVec3 about(1.0f, static_cast<float>(i), 2.0f);
				 about.Normalize();
				 b[i]->current->axis = axRotation(axVec3::origin, about, 15.0f * i).ToMat3();
				 b[i]->current->spatialVelocity = axVec6(10.0f * i, -5.0f, 3.0f, 0.5f * i, 0.2f, -0.3f);
			 }
			 af->AddConstraint(new axAFConstraint_Fixed("weld", b[1], b[0]));
			 auto *slider = new axAFConstraint_Slider("slider", b[2], b[1]);
			 slider->SetAxis(axVec3(1, 1, 0));
			 af->AddConstraint(slider);
			 // A weld to the world on a body of its own.
			 axAFBody *post = Box("post", axVec3(3, 3, 3), axVec3(60, 128, 100));
			 post->current->spatialVelocity = axVec6(2, 0, -1, 0.3f, 0, 0.1f);
			 af->AddBody(post);
			 af->AddConstraint(new axAFConstraint_Fixed("post", post, nullptr));
			 auto *spring = new axAFConstraint_Spring("spring", b[2], b[0]);
			 spring->SetAnchor(axVec3(41, 128.5f, 100), axVec3(-1, 127.5f, 100.5f));
			 spring->SetSpring(2.0f, 1.0f, 0.5f, 30.0f);
			 spring->SetLimit(0.0f, 41.5f);
			 af->AddConstraint(spring);
			 auto *hang = new axAFConstraint_Spring("hang", b[1], nullptr);
			 hang->SetAnchor(axVec3(20, 128, 103), axVec3(20, 128, 130));
			 hang->SetLimit(27.5f, 0.0f);
			 af->AddConstraint(hang);
		 } },
	};
	int slot = 1;
	for (const Case &c : cases) {
		axPhysics_AF *af = Figure(slot++);
		c.build(af);
		CompareWithDense(af, c.name);
		if (!std::string(c.name).compare("contacts with friction")) {
			EXPECT_GT(af->GetNumContactConstraints(), 0);
			bool boxed = false;
			for (int i = 0; i < af->GetNumContactConstraints(); i++) {
				boxed |= af->GetContactConstraint(i)->multipliers[0] > 0.0f;
			}
			EXPECT_TRUE(boxed);
		}
	}
}

TEST_F(AFSolveTest, SymmetryGivesTheSameMatrix) {
	axMatX matrices[2];
	for (int symmetric = 0; symmetric < 2; symmetric++) {
		af_useSymmetry.SetInteger(symmetric);
		axPhysics_AF *af = Figure(1 + symmetric);
		for (int i = 0; i < 3; i++) {
			af->AddBody(Box(axStr::FormatRotating("b%d", i), axVec3(8, 3, 3), axVec3(20.0f * i, 128, 3.5f)));
		}
		ChainFigure(af, true, true, 3.5f);
		auto *lcp = new axRecordingLCP;
		af->SetLCP(lcp);
		Run(af, 1);
		matrices[symmetric] = lcp->A;
	}
	ASSERT_GT(matrices[0].GetNumRows(), 4);
	ASSERT_EQ(matrices[0].GetNumRows(), matrices[1].GetNumRows());
	for (int i = 0; i < matrices[0].GetNumRows(); i++) {
		for (int j = 0; j < matrices[0].GetNumColumns(); j++) {
			EXPECT_NEAR(matrices[0][i][j], matrices[1][i][j], 1e-4f * std::max(1.0f, std::fabs(matrices[0][i][j])))
				<< i << " " << j;
		}
	}
}

// What the responses of a step's first auxiliary rows left: every body's
// records and every primary constraint's forces, as their bits.
struct Responses {
	std::vector<std::vector<uint32_t>> records;
	std::vector<std::vector<int>> rows;
	std::vector<std::vector<uint32_t>> forces;
};

std::vector<uint32_t> Bits(const float *f, int count) {
	std::vector<uint32_t> bits(static_cast<size_t>(count));
	std::memcpy(bits.data(), f, bits.size() * sizeof(uint32_t));
	return bits;
}

Responses Respond(axPhysics_AF *af, const std::vector<axAFConstraint *> &rowConstraint, const std::vector<int> &rowOf,
	int count, bool queued) {
	const int n = static_cast<int>(rowOf.size());
	std::vector<float> storage(static_cast<size_t>(af->GetNumBodies() * n * 8), 0.0f);
	std::vector<int> rowStorage(static_cast<size_t>(af->GetNumBodies() * n), -1);
	for (int i = 0; i < af->GetNumBodies(); i++) {
		axAFBody *b = af->GetBody(i);
		b->responseForces = storage.data() + i * n * 8;
		b->responseRows = rowStorage.data() + i * n;
		b->numResponses = 0;
	}
	for (int i = 0; i < count; i++) {
		const axAFConstraint *c = rowConstraint[i];
		axAFTree *trees[2] = { c->body1->tree,
			c->body2 && c->body2->tree != c->body1->tree ? c->body2->tree : nullptr };
		for (axAFTree *t : trees) {
			if (t && queued) {
				t->QueueResponse(c, rowOf[i], i);
			} else if (t) {
				t->ComputeResponse(c, rowOf[i], i);
			}
		}
	}
	for (axAFTree *t : af->GetTrees()) {
		t->FlushResponses();
	}
	Responses found;
	for (int i = 0; i < af->GetNumBodies(); i++) {
		axAFBody *b = af->GetBody(i);
		found.records.push_back(Bits(b->responseForces, b->numResponses * 8));
		found.rows.emplace_back(b->responseRows, b->responseRows + b->numResponses);
		b->responseForces = nullptr;
		b->responseRows = nullptr;
	}
	for (const axAFConstraint *c : af->GetPrimaryConstraints()) {
		const axVecX &m = c->GetMultipliers();
		found.forces.push_back(Bits(m.ToFloatPtr(), m.GetSize()));
	}
	return found;
}

// Rows queued a batch's width side by side leave every body the records,
// and every primary constraint the forces, that the rows one by one leave,
// to the bit, with the symmetric shortcuts and without, whatever the number
// of rows in the last batch.
TEST_F(AFSolveTest, RowsSideBySideRespondAsOneByOne) {
	for (int symmetric = 0; symmetric < 2; symmetric++) {
		af_useSymmetry.SetInteger(symmetric);
		axPhysics_AF *af = Chain(24.0f, 1 + symmetric);
		af->SetComeToRest(false);
		Run(af, 90);
		af->EvaluateContacts();
		af->SetupContactConstraints();
		af->EvaluateConstraints(dt);
		af->ApplyFriction(dt, 16.0f);
		af->AddFrameConstraintsToAuxiliary();
		for (axAFTree *t : af->GetTrees()) {
			t->Factor();
		}
		for (axAFTree *t : af->GetTrees()) {
			t->ComputePrimaryForces(dt);
		}
		std::vector<axAFConstraint *> rowConstraint;
		std::vector<int> rowOf;
		for (axAFConstraint *c : af->GetAuxiliaryConstraints()) {
			for (int r = 0; r < c->Rows(); r++) {
				rowConstraint.push_back(c);
				rowOf.push_back(r);
			}
		}
		const int n = static_cast<int>(rowOf.size());
		const int width = axAFTree::RESPONSE_LANES;
		ASSERT_GT(n, 2 * width) << "the rows fill more than two batches";
		for (int i = 0; i < af->GetNumBodies(); i++) {
			af->GetBody(i)->lastAuxiliaryRow = 0;
		}
		for (int i = 0; i < n; i++) {
			axAFConstraint *c = rowConstraint[i];
			c->body1->lastAuxiliaryRow = std::max(c->body1->lastAuxiliaryRow, i);
			if (c->body2) {
				c->body2->lastAuxiliaryRow = std::max(c->body2->lastAuxiliaryRow, i);
			}
		}
		for (const axAFTree *t : af->GetTrees()) {
			t->SetLastSubtreeRows();
		}
		for (int count = n - width + 1; count <= n; count++) {
			const Responses one = Respond(af, rowConstraint, rowOf, count, false);
			const Responses queued = Respond(af, rowConstraint, rowOf, count, true);
			const std::string what = "symmetry " + std::to_string(symmetric) + ", " + std::to_string(count) + " rows";
			EXPECT_EQ(one.rows, queued.rows) << what;
			EXPECT_EQ(one.records, queued.records) << what;
			EXPECT_EQ(one.forces, queued.forces) << what;
		}
		af->RemoveFrameConstraintsFromAuxiliary();
	}
}

// The bits of every body's origin, axis and velocity after every frame,
// folded into one number whatever the byte order.
uint32_t MotionDigest(axPhysics_AF *af, int frames) {
	uint32_t hash = 2166136261u;
	const auto fold = [&hash](const float *f, int count) {
		for (int i = 0; i < count; i++) {
			uint32_t bits;
			std::memcpy(&bits, f + i, sizeof(bits));
			for (int shift = 0; shift < 32; shift += 8) {
				hash = (hash ^ ((bits >> shift) & 0xffu)) * 16777619u;
			}
		}
	};
	for (int frame = 0; frame < frames; frame++) {
		gameLocal.time += 16;
		af->Evaluate(16, gameLocal.time);
		for (int i = 0; i < af->GetNumBodies(); i++) {
			const axAFBodyState &b = *af->GetBody(i)->current;
			fold(b.origin.ToFloatPtr(), 3);
			fold(b.axis.ToFloatPtr(), 9);
			fold(b.spatialVelocity.ToFloatPtr(), 6);
		}
	}
	return hash;
}

// A chain of joints of three to five rows and their limits, falling onto
// the floor and tumbling across it, with the symmetric shortcuts and
// without, moves as it did before its solves were made faster, to the bit,
// on either byte order: the tree's side-by-side solve, the bounded solver's
// inline products and its widened triangular solves take the operations of
// the plain ones in the same order.
TEST_F(AFSolveTest, ChainMovesToTheBitAsItDid) {
	const uint32_t expected[2] = { 230954698u, 1819970702u };
	for (int symmetric = 0; symmetric < 2; symmetric++) {
		af_useSymmetry.SetInteger(symmetric);
		axPhysics_AF *af = Chain(24.0f, 1 + symmetric);
		af->SetComeToRest(false);
		for (int i = 0; i < af->GetNumBodies(); i++) {
			af->GetBody(i)->current->spatialVelocity = axVec6(40.0f * i - 60.0f, 25.0f, -30.0f, 1.5f, -2.0f * i, 0.7f);
		}
		EXPECT_EQ(MotionDigest(af, 150), expected[symmetric]) << "symmetry " << symmetric;
	}
}

// A row of its own, boxed by the constraint the test gives it.
class axBoxedRow : public axAFConstraint {
public:
	explicit axBoxedRow(axAFBody *b) {
		name = "boxed";
		body1 = b;
		SetRowCount(1);
	}
	void Evaluate(float) override {
		jacobian1[0][0] = 1.0f;
		lowerBound[0] = -0.5f;
		upperBound[0] = 0.5f;
		boxIndex[0] = index;
	}
	int index = 0;
};

TEST_F(AFSolveTest, BoxIndexesNameOnlyRowsOfTheStep) {
	axPhysics_AF *af = Figure();
	axAFBody *a = Box("a", axVec3(4, 4, 4), axVec3(0, 128, 100));
	axAFConstraint *world = HangFromWorld(af, a);
	auto *row = new axBoxedRow(a);
	af->AddConstraint(row);
	std::unique_ptr<axAFConstraint> stale(new axAFConstraint_BallAndSocketJoint("stale", a, nullptr));
	auto *lcp = new axRecordingLCP;
	af->SetLCP(lcp);
	af->SetComeToRest(false);
	struct Case {
		const char *name;
		axAFConstraint *box;
		int firstRow;
		int index;
		int want;
	} cases[] = {
		{ "a row of this step", world, 0, 2, 2 },
		{ "a constraint of no step", stale.get(), 0, 1, -1 },
		{ "a stale first row beyond the rows", stale.get(), 40, 0, -1 },
		{ "an index past the box constraint", world, 0, 3, -1 },
		{ "a boxed row", row, 0, 0, -1 },
	};
	for (const Case &c : cases) {
		row->boxConstraint = c.box;
		row->index = c.index;
		stale->firstRow = c.firstRow;
		Run(af, 1);
		ASSERT_EQ(lcp->box.size(), 4u) << c.name;
		EXPECT_EQ(lcp->box[3], c.want) << c.name;
	}
}

TEST_F(AFSolveTest, FailingSolverKeepsTheForces) {
	axPhysics_AF *af = Figure();
	axAFBody *a = Box("a", axVec3(4, 4, 4), axVec3(0, 128, 100));
	axAFConstraint *world = HangFromWorld(af, a);
	auto *lcp = new axRecordingLCP;
	lcp->fail = true;
	af->SetLCP(lcp);
	af->SetComeToRest(false);
	Wake(af);
	for (int i = 0; i < 3; i++) {
		world->multipliers[i] = 7.0f + i;
	}
	Run(af, 2);
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(world->multipliers[i], 7.0f + i);
	}
	// The body fell freely: no auxiliary force reached it.
	EXPECT_LT(a->current->spatialVelocity[2], 0.0f);
}

TEST_F(AFSolveTest, ConeLimitRows) {
	axPhysics_AF *af = Figure();
	axAFBody *a = Box("a", axVec3(4, 4, 4), axVec3(0, 128, 100));
	axAFBody *b = Box("b", axVec3(4, 4, 4), axVec3(0, 128, 80));
	af->AddBody(a);
	af->AddBody(b);
	axAFConstraint_ConeLimit cone;
	struct Case {
		float degrees;
		bool added;
	} cases[] = { { 30.0f, false }, { 44.0f, false }, { 60.0f, true }, { 120.0f, true } };
	for (const Case &c : cases) {
		a->current->axis = axRotation(axVec3::origin, axVec3(0, 1, 0), c.degrees).ToMat3();
		cone.Setup(a, b, axVec3(0, 0, 10), axVec3(0, 0, 1), 90.0f, axVec3(0, 0, 1));
		cone.multipliers[0] = 3.0f;
		EXPECT_EQ(cone.Add(af, 1.0f / dt), c.added) << c.degrees;
		if (!c.added) {
			EXPECT_EQ(cone.multipliers[0], 0.0f);
			continue;
		}
		const axVec3 axis = axVec3(0, 0, 1) * a->current->axis;
		const axVec3 n(cone.jacobian1[0][0], cone.jacobian1[0][1], cone.jacobian1[0][2]);
		EXPECT_NEAR(n * axVec3(0, 1, 0), 0.0f, 1e-5f) << c.degrees;
		EXPECT_NEAR(cone.bias1[0], (1.0f / dt) * 9.6f * (n * axis), 1e-3f) << c.degrees;
		EXPECT_EQ(cone.lowerBound[0], 0.0f);
	}
	af_skipLimits.SetBool(true);
	EXPECT_FALSE(cone.Add(af, 1.0f / dt));
	af->RemoveFrameConstraintsFromAuxiliary();
}

}

namespace {

TEST_F(AFSolveTest, BoundedStepBeyondTheStackLimitSolvesAlike) {
	// Forty bodies hung from the world: 120 bounded rows, a matrix of 57600
	// bytes, solved once from the stack and once from the work arena.
	axVec3 velocity[2];
	const int limit = axWorkMemory::StackLimit();
	for (int pass = 0; pass < 2; pass++) {
		axWorkMemory::SetStackLimit(pass == 0 ? limit : 4096);
		axPhysics_AF *af = Figure(1 + pass);
		for (int i = 0; i < 40; i++) {
			axAFBody *b = Box(axStr::FormatRotating("b%d", i), axVec3(2, 2, 2), axVec3(-200.0f + 10.0f * i, 128, 100));
			af->AddBody(b);
			auto *j = new axAFConstraint_BallAndSocketJoint(axStr::FormatRotating("j%d", i), b, nullptr);
			j->SetAnchor(b->current->origin + axVec3(3, 0, 10));
			af->AddConstraint(j);
		}
		af->SetComeToRest(false);
		Wake(af);
		Run(af, 3);
		velocity[pass] = af->GetLinearVelocity(39);
	}
	axWorkMemory::SetStackLimit(limit);
	EXPECT_NE(velocity[0], axVec3(0, 0, 0));
	EXPECT_EQ(velocity[0], velocity[1]);
}

}

namespace {

// Twelve thousand bodies hung from the world: 36000 bounded rows, whose
// response storage alone (bodies x rows x 8 floats) is past what an int
// counts. The step is refused once with its sizes; the bodies fall freely.
TEST_F(AFSolveTest, AnAuxiliaryStepTooLargeIsRefusedBeforeItsStorageIsTaken) {
	axPhysics_AF *af = Figure(1, "colossus");
	const int count = 12000;
	for (int i = 0; i < count; i++) {
		const axVec3 origin(-200.0f + 4.0f * (i % 100), -200.0f + 4.0f * (i / 100 % 100), 100.0f + 8.0f * (i / 10000));
		axAFBody *b = Box(axStr::FormatRotating("b%d", i), axVec3(1, 1, 1), origin);
		af->AddBody(b);
		auto *j = new axAFConstraint_BallAndSocketJoint(axStr::FormatRotating("j%d", i), b, nullptr);
		j->SetAnchor(origin + axVec3(0, 0, 2));
		af->AddConstraint(j);
	}
	af->SetComeToRest(false);
	Wake(af);
	common->Clear();
	Run(af, 2);
	const std::string head = "axPhysics_AF::SolveAuxiliary: 'colossus': 36000 auxiliary rows of 12000 bodies need ";
	const std::string tail = " bytes, more than 67108864: no auxiliary forces\n";
	const std::string &printed = common->printed;
	ASSERT_EQ(printed.rfind(head, 0), 0u) << printed;
	ASSERT_GT(printed.size(), head.size() + tail.size()) << printed;
	EXPECT_EQ(printed.substr(printed.size() - tail.size()), tail) << printed;
	// Unwrapped: the bodies' response records alone (nine floats' room a
	// body a row) take 15552000000 bytes; the rest depends on the pointers.
	EXPECT_GE(std::stoll(printed.substr(head.size())), 15552000000ll) << printed;
	EXPECT_LT(af->GetLinearVelocity(count - 1).z, 0.0f);
}

}
