/*
 * Asks the Linux kernel which user owns the other end of a local TCP connection.
 * DescribePeerSocket turns the connection's two addresses into a sock_diag lookup for the peer's
 * socket, with source and destination swapped. LoopbackPeerUser sends that lookup on a short-lived
 * NETLINK_SOCK_DIAG socket, which NetlinkSocket closes on every return. It then reads the owner
 * uid from the first reply message. Any failure along the way, including an empty or error reply,
 * yields no user.
 */
#include "control/peer_user.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>

namespace {

// The header and the request sit together so they go out as one datagram whose nlmsg_len is the
// size of the whole struct.
struct DiagRequest {
    nlmsghdr header;
    inet_diag_req_v2 request;
};

// The request for the peer's own socket: its local end is our peer, its remote end is us.
bool DescribePeerSocket(int descriptor, inet_diag_req_v2& request) {
    // Value-initialised, so the address bytes that are not copied later stay zero.
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t localSize = sizeof local;
    socklen_t peerSize = sizeof peer;
    // Both ends must be known and of one family, since a single lookup describes both with one
    // sdiag_family.
    if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
        ::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 ||
        local.ss_family != peer.ss_family) {
        return false;
    }
    request.sdiag_family = uint8_t(peer.ss_family);
    request.sdiag_protocol = IPPROTO_TCP;
    // Every bit is set, so the kernel matches the socket in any TCP state.
    request.idiag_states = ~0u;
    // With no cookie, the kernel finds the socket by its address and ports alone.
    request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    if (peer.ss_family == AF_INET) {
        const auto& from = reinterpret_cast<const sockaddr_in&>(peer);
        const auto& to = reinterpret_cast<const sockaddr_in&>(local);
        request.id.idiag_sport = from.sin_port;
        request.id.idiag_dport = to.sin_port;
        // An IPv4 address fills only the first four bytes of idiag_src; the rest stay zero from
        // the value-initialised request.
        std::memcpy(request.id.idiag_src, &from.sin_addr, sizeof from.sin_addr);
        std::memcpy(request.id.idiag_dst, &to.sin_addr, sizeof to.sin_addr);
        return true;
    }
    if (peer.ss_family == AF_INET6) {
        const auto& from = reinterpret_cast<const sockaddr_in6&>(peer);
        const auto& to = reinterpret_cast<const sockaddr_in6&>(local);
        request.id.idiag_sport = from.sin6_port;
        request.id.idiag_dport = to.sin6_port;
        std::memcpy(request.id.idiag_src, &from.sin6_addr, sizeof from.sin6_addr);
        std::memcpy(request.id.idiag_dst, &to.sin6_addr, sizeof to.sin6_addr);
        return true;
    }
    return false;
}

class NetlinkSocket {
public:
    // If socket() fails the descriptor is -1, and the destructor skips close for it.
    NetlinkSocket()
        : m_descriptor(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)) {}
    ~NetlinkSocket() {
        if (m_descriptor >= 0) ::close(m_descriptor);
    }
    NetlinkSocket(const NetlinkSocket&) = delete;
    NetlinkSocket& operator=(const NetlinkSocket&) = delete;
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

}  // namespace

std::optional<uid_t> LoopbackPeerUser(int descriptor) {
    DiagRequest message{};
    if (!DescribePeerSocket(descriptor, message.request)) return std::nullopt;
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST;

    const NetlinkSocket netlink;
    if (netlink.get() < 0) return std::nullopt;
    // The kernel answers at once; the bound only keeps a broken system from holding us up.
    const timeval patience{1, 0};
    ::setsockopt(netlink.get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    // nl_pid stays 0 from value-initialisation, which addresses the kernel.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(netlink.get(), &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel),
                 sizeof kernel) != ssize_t(sizeof message)) {
        return std::nullopt;
    }
    // Aligned for nlmsghdr, because the loop reads the buffer as headers in place.
    alignas(nlmsghdr) char reply[8192];
    const ssize_t received = ::recv(netlink.get(), reply, sizeof reply, 0);
    if (received <= 0) return std::nullopt;
    // NLMSG_OK and NLMSG_NEXT count down an int of bytes left, so the length is narrowed here.
    int left = int(received);
    for (const auto* header = reinterpret_cast<const nlmsghdr*>(reply); NLMSG_OK(header, left);
         header = NLMSG_NEXT(header, left)) {
        if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY) return std::nullopt;  // an error: none
        // A reply too short to hold inet_diag_msg is refused before idiag_uid is read.
        if (header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) return std::nullopt;
        const auto* socket = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
        // Only the first message counts: the loop returns on its first pass in every case.
        return uid_t(socket->idiag_uid);
    }
    return std::nullopt;
}
